// The heroine's straight shot: a small picture that crosses the screen to the right in screen
// pixels and damages the first enemy it touches.
#pragma once

#include "kit/kit.h"
#include "player/Shot.h"

class CEnemy;

class CPlayerShot : public CShot {
public:
    // Chooses the opening's constructor: a shot for show that never touches anything.
    struct HarmlessTag {};
    static constexpr HarmlessTag kHarmless{};

    CPlayerShot(float x, float y, float z);
    CPlayerShot(float x, float y, float z, HarmlessTag);
    int Move() override;
    void Draw() override;

    float fSpeed = 3000.0f; // pixels per second
    kit::Vec3 fPos;         // screen x, y; z is the depth handed on to sparks
    int iHitRect[4] = {0, 0, 0, 0};
    int NoHit = 0;

private:
    void UpdateHitRect();
    void Hit(CEnemy& enemy);
};
