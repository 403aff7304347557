// An enemy homing laser sent back by the CEO shield: fifteen gold segments that fly straight along
// the mirrored direction, speeding up from 200 to 700 pixels a second; the head damages every enemy
// it passes through, frame after frame, and is never used up.
#pragma once

#include "kit/kit.h"
#include "player/Shot.h"

class CReflectHomingLaser;

class CReflectHomingLaserList : public CShot {
public:
    // Velocity as the caught laser head had it; only its direction is kept (z is ignored).
    CReflectHomingLaserList(const kit::Vec3& pos, const kit::Vec3& velocity);
    int Move() override;
    void Draw() override;

    float fSpeed;
    kit::Vec3 fStartPos; // its x pans the hit sound
    CReflectHomingLaser* pAnchor;
    CReflectHomingLaser* pHead;
    float fAge = 0.0f;
    float ffFai = 0.0f; // shown in the debug view only

private:
    void AddSegment(const kit::Vec3& pos, float heading);
    void Advance(float dt);
    bool AllOffScreen() const;
    void End();
    void DrawDebug() const;
};
