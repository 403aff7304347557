// The exhaust: a white triangle that waits one frame, then drifts left at 15 to 29 units per second
// and fades out within about 0.75 s.
#include "player/PlayerEffect.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kDepth = 400.0f; // the heroine's own depth
constexpr float kFadePerSecond = 340.0f;

} // namespace

CPlayerEffect::CPlayerEffect(float x, float y, float, float angle)
    : CTriangleParticle(g_pWorld->pPlayerEffectList, 2.0f) {
    Started = 0;
    fAlpha = 255.0f;
    fVel[0] = -15.0f - RandRange(0.0f, 15.0f);
    fVel[1] = 0.0f;
    fAngle = angle;
    fSpin = 0.0f;
    PickAxis();
    fPos = {x, y, kDepth};
    Shape(fAngle);
}

int CPlayerEffect::Move() {
    if (Started == 0) {
        Started = 1;
        return 1;
    }
    const float dt = g_pWorld->OneFrameTime;
    fPos.x += fVel[0] * dt;
    fPos.y += fVel[1] * dt;
    Tumble(fSpin);
    fAlpha -= kFadePerSecond * dt;
    return fAlpha < 0.0f ? 0 : 1;
}

void CPlayerEffect::Draw() {
    DrawTriangle(g_pWorld->ColorWhite);
}
