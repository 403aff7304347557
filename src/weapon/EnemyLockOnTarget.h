// The marker on a locked enemy: a tick ring and an inner ring open in 0.2 s, two triangles and the
// words LOCKON and TARGET circle and pulse around it, and a fan of rings converges on it. One per
// enemy; it lasts while the enemy keeps it, through the missiles' flight.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"
#include "weapon/LockOn.h"

class CEnemy;

class CEnemyLockOnTarget : public CMover {
public:
    CEnemyLockOnTarget(CEnemy* target, int slot);
    ~CEnemyLockOnTarget() override;
    int Move() override;
    void Draw() override;

    void PushRadius(float r);

    kit::Vec3 fPos;
    CEnemy* pTarget;
    int iAlpha = 0; // the triangles' and letters' opacity; 0 hides them
    float fPulseAngle = 0.0f;
    float fRadius;
    float fShrinkSpeed;
    float fRadiusLog[CLockOn::kRings];
    float fOuterRadius = 0.0f;
    float fInnerRadius = 0.0f;
    float fRotAngle = 0.0f;
    float fLockedTime = 0.0f;

private:
    void Pulse(float dt);
    void DrawTicks() const;
    void DrawDiagonals() const;
    void DrawTriangle(float apexAngle) const;
    void DrawWords() const;
    bool LastMarkerOfTheList() const;
    static void DrawEveryMarkersWords();
};
