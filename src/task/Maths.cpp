// Every trigonometric result is rounded to float at the same places, so runs repeat exactly.
#include "task/Maths.h"

#include <cmath>

#include "app/World.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kFullTurn = 6.2831855f;

// The state starts at 1 until the first seed, like the C library's generator.
unsigned int randState = 1;

// The arc cosine only covers 0 to 180 degrees, which on a screen whose y grows downward is the
// lower half, so a target level or above takes a full turn minus it: straight up gives 360 - 90 =
// 270. Equal positions return 0 before the division by the distance.
float HeadingTo(const kit::Vec3& from, float targetX, float targetY) {
    const float dx = targetX - from.x;
    const float dy = targetY - from.y;
    if (dx == 0.0f && dy == 0.0f) {
        return 0.0f;
    }
    const float k = dx / Sqrt(dx * dx + dy * dy);
    // The angle stays in double until the end: straight below reads 89.999992, not 90.
    const double angle = dy > 0.0f ? std::acos(double(k)) : double(kFullTurn) - std::acos(double(k));
    return static_cast<float>(angle * double(kDegreesPerRadian));
}

float Dot(float ax, float ay, float bx, float by) {
    return ax * bx + ay * by;
}

} // namespace

float Sin(float x) {
    return static_cast<float>(std::sin(x));
}
float Cos(float x) {
    return static_cast<float>(std::cos(x));
}
float Exp(float x) {
    return static_cast<float>(std::exp(x));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(x));
}
float Acos(float x) {
    return static_cast<float>(std::acos(x));
}
float Ceil(float x) {
    return static_cast<float>(std::ceil(static_cast<double>(x)));
}

void SeedRand(unsigned int seed) {
    randState = seed;
}

// The unsigned arithmetic wraps at 32 bits by design. From state 1 the next state is 2745024,
// whose bits 16 to 30 give 41.
int Rand() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 32767u);
}

unsigned int RandState() {
    return randState;
}

// Dividing by 32768, one more than Rand's largest value, keeps hi out of reach. For -20 to 20 a
// draw of 32767 gives 39.99, cut to 39, so 19; a span of 1 or less gives lo.
float RandRange(float lo, float hi) {
    const float r = static_cast<float>(Rand());
    return lo + std::trunc(r * (hi - lo) / 32768.0f);
}

float AimAt(const kit::Vec3& pos) {
    return HeadingTo(pos, g_pWorld->PlayerHitScrPos.x, g_pWorld->PlayerHitScrPos.y);
}

float AngleToPlayer(const kit::Vec3& pos) {
    return HeadingTo(pos, g_pWorld->PlayerHitPos.x, g_pWorld->PlayerHitPos.y);
}

float TurnToward(const kit::Vec3& pos, float speed, float heading, float limit, int* turned) {
    const float frame = g_pWorld->OneFrameTime;
    const float a = heading * kRadiansPerDegree;
    const float t = limit * kRadiansPerDegree;
    const float vx = Cos(a) * speed * frame;
    const float vy = Sin(a) * speed * frame;

    const float toX = g_pWorld->PlayerHitScrPos.x - pos.x;
    const float toY = g_pWorld->PlayerHitScrPos.y - pos.y;
    const float d = Sqrt(toX * toX + toY * toY);
    const float wx = d == 0.0f ? 0.0f : speed * toX / d * frame;
    const float wy = d == 0.0f ? speed : speed * toY / d * frame;

    const float cosT = Cos(t);
    const float sinT = Sin(t);
    const float plusX = vx * cosT - vy * sinT;
    const float plusY = vx * sinT + vy * cosT;
    const float minusX = vx * cosT + vy * sinT;
    const float minusY = vy * cosT - vx * sinT;

    // Away from the target's exact position both sides compare vectors of equal length, so the
    // larger dot product means the smaller angle: the target lies within the limit. At heading 0,
    // limit 10 and a target straight below, 0 is less than cos 10, so the heading turns to 10
    // instead.
    if (Dot(vx, vy, wx, wy) >= Dot(vx, vy, plusX, plusY)) {
        *turned = 0;
        // atan2 yields -180 to 180, unlike the 0 to 360 of AimAt.
        return std::atan2(wy, wx) * kDegreesPerRadian;
    }
    if (Dot(plusX, plusY, toX, toY) >= Dot(minusX, minusY, toX, toY)) {
        *turned = 1;
        return std::atan2(plusY, plusX) * kDegreesPerRadian;
    }
    *turned = -1;
    return std::atan2(minusY, minusX) * kDegreesPerRadian;
}

// On the 800-pixel width, x = 400 gives 0 and x = 600 gives 127.5, cut to 127; positions off the
// screen are held at the ends.
int PanFromX(float x) {
    const int pan = static_cast<int>(std::trunc((x * 2.0f / 800.0f - 1.0f) * 255.0f));
    if (pan < -255) {
        return -255;
    }
    return pan > 255 ? 255 : pan;
}

void VecAdd(kit::Vec3& out, const kit::Vec3& a, const kit::Vec3& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
}

// The vector is a row multiplied from the left, so row 3 of the matrix is the translation.
void VecTransform(kit::Vec3& out, const kit::Vec3& v, const kit::Matrix& m) {
    out = {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
           v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
           v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}
