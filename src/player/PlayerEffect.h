// One white triangle of the heroine's exhaust: it stands still for a frame, then drifts left,
// tumbling, and fades.
#pragma once

#include "player/TriangleParticle.h"

class CPlayerEffect : public CTriangleParticle {
public:
    CPlayerEffect(float x, float y, float z, float angle);
    int Move() override;
    void Draw() override;

    float fVel[2];
    float fAngle; // degrees
    float fSpin = 0.0f;
    int Started = 0;
};
