// A lock's converging rings: the radius loses a twentieth of its start every frame down to 20 pixels,
// and the last fifteen radii are drawn, the newest brightest.
#include "weapon/LockOn.h"

#include <algorithm>

#include "app/World.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"
#include "weapon/LockOnSight.h"

namespace {

constexpr float kSettledRadius = 20.0f;
constexpr float kFramesToConverge = 20.0f;

} // namespace

float FarthestCornerDistance(const kit::Vec3& p) {
    const float x = std::max(p.x, 800.0f - p.x);
    const float y = std::max(p.y, 600.0f - p.y);
    return Sqrt(x * x + y * y);
}

// Once the rings have converged they all lie on one another. The light look draws each run of rings
// of one radius once, at the opacity the run builds up: the same picture for a fifteenth of the
// triangles a software renderer sets up.
void DrawConvergingRings(const kit::Vec3& centre, const float (&radii)[CLockOn::kRings], float alphaStep,
                         float& alpha) {
    const bool light = g_pWorld->Effects.Light();
    float passed = 1.0f; // the share of what lies under the run that it lets through
    alpha = 0.0f;
    for (int k = CLockOn::kRings - 1; k >= 0; --k) {
        const int r = static_cast<int>(radii[k]);
        int drawnAlpha = static_cast<int>(alpha);
        passed *= 1.0f - static_cast<float>(drawnAlpha) / 255.0f;
        const bool runGoesOn = light && k > 0 && static_cast<int>(radii[k - 1]) == r;
        if (light) {
            drawnAlpha = static_cast<int>(255.0f * (1.0f - passed) + 0.5f);
        }
        if (!runGoesOn) {
            kit::SetBlend(kit::BlendMode::Alpha, drawnAlpha);
            g_pWorld->DrawLockOnRing(centre.x, centre.y, r);
            passed = 1.0f;
        }
        alpha = std::min(alpha + alphaStep, 255.0f);
    }
    kit::SetBlend(kit::BlendMode::None, 0);
}

// The rings shrink by the same share of their start each frame, whatever the frame rate.
CLockOn::CLockOn(CEnemy* target, CLockOnSight* sight, int slot)
    : CMover(g_pWorld->pLockOn), fPos(target->scrHitPos), iSlot(slot), pTarget(target), pSight(sight) {
    const float r0 = FarthestCornerDistance(fPos);
    fRadius = r0;
    fShrinkSpeed = r0 / kFramesToConverge / g_pWorld->OneFrameTime;
    std::fill(std::begin(fRadiusLog), std::end(fRadiusLog), r0);
}

CLockOn::~CLockOn() {
    if (pSight != nullptr && pSight->pLockOnSlot[iSlot] == this) {
        pSight->pLockOnSlot[iSlot] = nullptr;
    }
}

int CLockOn::Move() {
    if (pTarget == nullptr) {
        return 0;
    }
    fPos = pTarget->scrHitPos;
    fRadius = std::max(fRadius - g_pWorld->OneFrameTime * fShrinkSpeed, kSettledRadius);
    PushRadius(fRadius);
    return 1;
}

void CLockOn::PushRadius(float r) {
    std::copy_backward(std::begin(fRadiusLog), std::end(fRadiusLog) - 1, std::end(fRadiusLog));
    fRadiusLog[0] = r;
}

void CLockOn::Draw() {
    if (iDrawRing != 1) {
        return;
    }
    DrawConvergingRings(fPos, fRadiusLog, fAlphaStep, fAlpha);
}
