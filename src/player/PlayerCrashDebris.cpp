// The burst's debris: outwards at 50 to 100 units per second, slowing to 20, gone within a second.
#include "player/PlayerCrashDebris.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

// Gives each piece a random heading, speed and tumble, then moves, brakes, turns and fades it
// every frame. Move shifts fPos before Tumble rebuilds the vertices from it, and BelowPicture
// reads those vertices last.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kDepth = 380.0f; // just in front of the heroine
constexpr float kBrakePerSecond = 50.0f;
constexpr float kSlowest = 20.0f;
constexpr float kFadePerSecond = 255.0f;
constexpr float kPictureBottom = 200.0f; // below this the debris is out of sight

} // namespace

CPlayerCrashDebris::CPlayerCrashDebris(float x, float y, float)
    : CTriangleParticle(g_pWorld->pPlayerCrashList, RandRange(2.0f, 4.0f)) {
    fAlpha = 255.0f;
    fDirection = RandRange(0.0f, 360.0f);
    fSpeed = RandRange(50.0f, 100.0f);
    fVel[0] = Cos(fDirection * kRadiansPerDegree) * fSpeed;
    fVel[1] = Sin(fDirection * kRadiansPerDegree) * fSpeed;
    fSpinStart = RandRange(0.0f, 120.0f);
    fSpin = 0.0f;
    PickAxis();
    // The caller's z is ignored in favour of kDepth. Shape needs fPos set, because it places the
    // vertices around it.
    fPos = {x, y, kDepth};
    Shape(fSpinStart);
}

int CPlayerCrashDebris::Move() {
    const float dt = g_pWorld->OneFrameTime;
    fPos.x += fVel[0] * dt;
    fPos.y += fVel[1] * dt;
    // A piece starting at 50 reaches the floor of 20 after 0.6 s; one starting at 100 is still
    // near 50 when the fade ends it.
    fSpeed -= kBrakePerSecond * dt;
    if (fSpeed < kSlowest) {
        fSpeed = kSlowest;
    }
    fVel[0] = Cos(fDirection * kRadiansPerDegree) * fSpeed;
    fVel[1] = Sin(fDirection * kRadiansPerDegree) * fSpeed;
    Tumble(fSpin);
    fAlpha -= kFadePerSecond * dt;
    return fAlpha < 0.0f || BelowPicture() ? 0 : 1;
}

void CPlayerCrashDebris::Draw() {
    DrawTriangle(g_pWorld->ColorPlayerEffect);
}

// One vertex at or above the limit is enough to keep the piece.
bool CPlayerCrashDebris::BelowPicture() const {
    for (const kit::Vec3& vertex : fVertex) {
        if (vertex.y >= kPictureBottom) {
            return false;
        }
    }
    return true;
}
