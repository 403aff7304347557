// One lock the sight holds on an enemy: it follows the enemy on screen and draws fifteen green rings
// that sweep in from the farthest screen corner and settle around it.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CEnemy;
class CLockOnSight;

class CLockOn : public CMover {
public:
    static constexpr int kRings = 15;

    CLockOn(CEnemy* target, CLockOnSight* sight, int slot);
    ~CLockOn() override;
    int Move() override;
    void Draw() override;

    void PushRadius(float r);

    kit::Vec3 fPos;
    int iSlot;
    int iRingCount = kRings;
    float fAlpha = 0.0f;
    float fAlphaStep = 17.0f;
    float fRadius;
    float fShrinkSpeed;
    float fRadiusLog[kRings];
    int iDrawRing = 1; // 0 when the enemy's marker draws these rings instead
    CEnemy* pTarget;
    // The sight whose slot holds this lock; cleared with pTarget when the slot is emptied, so a lock
    // deleted first (the world clears locks before sights) can still give its slot back.
    CLockOnSight* pSight;
};

// The distance from a screen point to the screen's farthest corner: where converging rings start.
float FarthestCornerDistance(const kit::Vec3& p);

// Fifteen outlines from the oldest radius (transparent) to the newest (nearly opaque); alpha is the
// working opacity, started at 0 and raised by alphaStep per ring.
void DrawConvergingRings(const kit::Vec3& centre, const float (&radii)[CLockOn::kRings], float alphaStep,
                         float& alpha);
