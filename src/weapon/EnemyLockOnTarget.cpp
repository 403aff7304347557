// The marker's frame and its line art. Angles are degrees from straight up, growing clockwise on the
// screen; every point is handed to the kit truncated.
#include "weapon/EnemyLockOnTarget.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/World.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kOpeningSeconds = 0.2f;
constexpr float kOuterRadius = 120.0f; // the tick ring
constexpr float kInnerRadius = 90.0f;
constexpr float kSettledRadius = 20.0f;
constexpr float kFramesToConverge = 20.0f;
constexpr float kLetterRadius = 105.0f; // between the inner ring and the ticks
constexpr float kSpinPerSecond = 150.0f;

struct ScreenPoint {
    float x, y;
};

// The point at distance r from the centre in the direction of angle a.
ScreenPoint At(const kit::Vec3& centre, float a, float r) {
    const float rad = a * kRadiansPerDegree;
    return {centre.x + r * Sin(rad), centre.y - r * Cos(rad)};
}

void Line(ScreenPoint from, ScreenPoint to) {
    g_pWorld->DrawLockOnLine(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                             static_cast<int>(to.y));
}

void Circle(const kit::Vec3& centre, float r) {
    g_pWorld->DrawLockOnRing(centre.x, centre.y, static_cast<int>(r));
}

} // namespace

CEnemyLockOnTarget::CEnemyLockOnTarget(CEnemy* target, int /*slot*/)
    : CMover(g_pWorld->pLockOn), fPos(target->scrHitPos), pTarget(target) {
    const float r0 = FarthestCornerDistance(fPos);
    fRadius = r0;
    fShrinkSpeed = r0 / kFramesToConverge / g_pWorld->OneFrameTime;
    std::fill(std::begin(fRadiusLog), std::end(fRadiusLog), r0);
}

CEnemyLockOnTarget::~CEnemyLockOnTarget() {
    pTarget = nullptr;
}

int CEnemyLockOnTarget::Move() {
    if (pTarget == nullptr) {
        return 0;
    }
    const float dt = g_pWorld->OneFrameTime;
    fPos = pTarget->scrHitPos;
    fRotAngle -= kSpinPerSecond * dt;
    fRadius -= fShrinkSpeed * dt;
    fOuterRadius += (dt / kOpeningSeconds) * kOuterRadius;
    fInnerRadius += (dt / kOpeningSeconds) * kInnerRadius;
    if (fRotAngle < -360.0f) {
        fRotAngle += 360.0f;
    }
    fRadius = std::max(fRadius, kSettledRadius);
    fOuterRadius = std::min(fOuterRadius, kOuterRadius);
    // The opening adds to the inner ring every frame, so this holds from the frame it first fills.
    if (fInnerRadius > kInnerRadius) {
        fInnerRadius = kInnerRadius;
        Pulse(dt);
    }
    PushRadius(fRadius);
    return 1;
}

// The letters fade in over a few tenths of a second, then pulse once a second between about 67 and 187.
void CEnemyLockOnTarget::Pulse(float dt) {
    const float fade = (1.0f - Exp(-10.0f * fLockedTime)) * 127.0f;
    iAlpha = static_cast<int>(fade + 60.0f * Sin(fPulseAngle * kRadiansPerDegree));
    fPulseAngle += 360.0f * dt;
    if (fPulseAngle > 360.0f) {
        fPulseAngle -= 360.0f;
    }
    iAlpha = std::clamp(iAlpha, 0, 255);
    fLockedTime += dt;
}

void CEnemyLockOnTarget::PushRadius(float r) {
    std::copy_backward(std::begin(fRadiusLog), std::end(fRadiusLog) - 1, std::end(fRadiusLog));
    fRadiusLog[0] = r;
}

// The light look leaves each marker's words to the last marker of the list, which draws them all
// after every line and ring: the lines and rings then reach the renderer as one batch and the
// letters, all from one picture, as another, where each marker had made three.
void CEnemyLockOnTarget::Draw() {
    const bool light = g_pWorld->Effects.Light();
    Circle(fPos, fOuterRadius);
    DrawTicks();
    Circle(fPos, fInnerRadius);
    DrawDiagonals();
    if (iAlpha != 0) {
        DrawTriangle(fRotAngle + 126.0f);
        DrawTriangle(fRotAngle - 54.0f);
        if (!light) {
            DrawWords();
        }
    }
    if (g_pWorld->DebugView == 1) {
        kit::DrawTextF(static_cast<int>(fPos.x) + 30, static_cast<int>(fPos.y) + 30, g_hFontDefault,
                       g_pWorld->ColorWhite, "iAlpha=%d", iAlpha);
    }
    float alpha = 0.0f;
    DrawConvergingRings(fPos, fRadiusLog, 17.0f, alpha);
    if (light && LastMarkerOfTheList()) {
        DrawEveryMarkersWords();
    }
}

bool CEnemyLockOnTarget::LastMarkerOfTheList() const {
    for (const CTask* task = pNext; task != g_pWorld->pLockOn->pSentinel; task = task->pNext) {
        if (dynamic_cast<const CEnemyLockOnTarget*>(task) != nullptr) {
            return false;
        }
    }
    return true;
}

void CEnemyLockOnTarget::DrawEveryMarkersWords() {
    const CTaskList& list = *g_pWorld->pLockOn;
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        const auto* marker = dynamic_cast<const CEnemyLockOnTarget*>(task);
        if (marker != nullptr && marker->iAlpha != 0) {
            marker->DrawWords();
        }
    }
}

// Twelve ticks outward from the tick ring, the four at the compass points twice as long.
void CEnemyLockOnTarget::DrawTicks() const {
    for (int n = 0; n < 12; ++n) {
        const float a = 30.0f * static_cast<float>(n);
        const float length = n % 3 == 0 ? 30.0f : 15.0f;
        Line(At(fPos, a, fOuterRadius), At(fPos, a, fOuterRadius + length));
    }
}

// Four diagonal strokes across the inner ring, from 60 pixels inside it to 20 outside.
void CEnemyLockOnTarget::DrawDiagonals() const {
    for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
        Line(At(fPos, a, fInnerRadius - 60.0f), At(fPos, a, fInnerRadius + 20.0f));
    }
}

// An equilateral triangle of side 20 whose tip touches the inner ring and points at the centre.
void CEnemyLockOnTarget::DrawTriangle(float apexAngle) const {
    const ScreenPoint apex = At(fPos, apexAngle, fInnerRadius);
    const kit::Vec3 apexCentre{apex.x, apex.y, 0.0f};
    const ScreenPoint left = At(apexCentre, apexAngle + 30.0f, 20.0f);
    const ScreenPoint right = At(apexCentre, apexAngle - 30.0f, 20.0f);
    Line(apex, left);
    Line(left, right);
    Line(right, apex);
}

// Each letter stands radially, its top away from the enemy, and the words read clockwise. The light
// look draws them from the one picture that holds all twelve.
void CEnemyLockOnTarget::DrawWords() const {
    const bool light = g_pWorld->Effects.Light();
    const int* lockOn = light ? g_pWorld->hLockOnLetterCell : g_pWorld->hLockOnLetter;
    const int* target = light ? g_pWorld->hTargetLetterCell : g_pWorld->hTargetLetter;
    kit::SetBlend(kit::BlendMode::Alpha, iAlpha);
    for (int i = 0; i < 6; ++i) {
        const float lockOnAngle = fRotAngle + 12.0f * static_cast<float>(i) + 6.0f;
        const float targetAngle = lockOnAngle - 180.0f;
        const ScreenPoint l = At(fPos, lockOnAngle, kLetterRadius);
        const ScreenPoint t = At(fPos, targetAngle, kLetterRadius);
        kit::DrawImageRotated(static_cast<int>(l.x), static_cast<int>(l.y), 1.0,
                              lockOnAngle * kRadiansPerDegree, lockOn[i], true);
        kit::DrawImageRotated(static_cast<int>(t.x), static_cast<int>(t.y), 1.0,
                              targetAngle * kRadiansPerDegree, target[i], true);
    }
    kit::SetBlend(kit::BlendMode::None, 0);
}
