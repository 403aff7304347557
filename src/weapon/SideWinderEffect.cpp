// The smoke puff's drift, growth and fade.
#include "weapon/SideWinderEffect.h"

#include <algorithm>

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kLargestScale = 20.0f;

} // namespace

CSideWinderEffect::CSideWinderEffect(const kit::Vec3& pos, float missileSpeed, float missileHeading, int puff)
    : CMover(g_pWorld->pSideWinderSmoke), fPos(pos), fBackSpeed(-missileSpeed), fHeading(missileHeading),
      iPuff(puff) {}

int CSideWinderEffect::Move() {
    const float dt = g_pWorld->OneFrameTime;
    const float h = fHeading * kRadiansPerDegree;
    fPos.x += (Cos(h) * fBackSpeed + fDriftX) * dt;
    fPos.y += Sin(h) * fBackSpeed * dt;
    fDriftX -= 300.0f * dt;
    fScale = std::min(fScale + fGrowth * dt, kLargestScale);
    fAlpha -= 420.0f * dt;
    if (fAlpha <= 0.0f) {
        fAlpha = 0.0f;
        return 0;
    }
    return 1;
}

// The light look draws every other puff of a trail, each as opaque as two puffs one over the other:
// half the pixels to blend, and the trail as dense as before.
void CSideWinderEffect::Draw() {
    int alpha = static_cast<int>(fAlpha);
    if (g_pWorld->Effects.Light()) {
        if (iPuff % 2 == 1) {
            return;
        }
        alpha = 2 * alpha - alpha * alpha / 255;
    }
    kit::SetBlend(kit::BlendMode::Alpha, alpha);
    kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), fScale, 0.0,
                          g_pWorld->hImgSideWinderEffect, true);
    kit::SetBlend(kit::BlendMode::None, 0);
}
