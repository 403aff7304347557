// An enemy bullet sent back by the CEO shield: it flies on along the mirrored direction in gold and
// damages the first enemy it touches.
#pragma once

#include "kit/kit.h"
#include "player/Shot.h"

class CEnemy;

class CReflectShot : public CShot {
public:
    // Velocity in pixels per frame, as the caught bullet had it; kind as the bullet's (0 round,
    // 1 spinning star, others not drawn).
    CReflectShot(const kit::Vec3& pos, float vx, float vy, int kind);
    int Move() override;
    void Draw() override;

    // What every reflected weapon does to an enemy it touches: 20 damage and 5 points; the hit
    // sound is panned by panX.
    static void StrikeReflected(CEnemy& enemy, float panX);

    float fVel[2];
    kit::Vec3 fPos;
    int iHitRect[4] = {0, 0, 0, 0};
    int iKind;
    float fRot = 0.0f; // degrees

private:
    void UpdateHitRect();
};
