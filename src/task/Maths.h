// Maths and randomness shared by the game objects: single-precision wrappers, the one random
// generator, headings toward the player, homing steering, stereo pan and two vector helpers.
#pragma once

#include "kit/kit.h"

float Sin(float x);
float Cos(float x);
float Exp(float x);
float Sqrt(float x);
float Acos(float x);
float Ceil(float x);

void SeedRand(unsigned int seed);
int Rand(); // 0 .. 32767
// The generator's whole state: replays fingerprint it to catch a run that draws differently.
unsigned int RandState();
// lo plus a whole number of steps: RandRange(-20, 20) is -20 .. 19.
float RandRange(float lo, float hi);

// Heading in degrees (0 right, 90 down) from the position to the player's hit point on screen;
// a target straight to the right gives 360.
float AimAt(const kit::Vec3& pos);
// The same toward the player's 3D hit point.
float AngleToPlayer(const kit::Vec3& pos);
// The new heading after turning toward the player's screen hit point by at most `limit` degrees;
// `turned` is 0 when aimed straight at the player, else +1 or -1.
float TurnToward(const kit::Vec3& pos, float speed, float heading, float limit, int* turned);

int PanFromX(float x); // -255 at the left edge .. 255 at the right

void VecAdd(kit::Vec3& out, const kit::Vec3& a, const kit::Vec3& b);
void VecTransform(kit::Vec3& out, const kit::Vec3& v, const kit::Matrix& m);
