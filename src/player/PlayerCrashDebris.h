// One orange triangle of the hit flash's burst: it flies outwards, slows, tumbles and fades.
#pragma once

#include "player/TriangleParticle.h"

class CPlayerCrashDebris : public CTriangleParticle {
public:
    CPlayerCrashDebris(float x, float y, float z);
    int Move() override;
    void Draw() override;

    float fDirection; // degrees
    float fSpeed;
    float fVel[2];
    float fSpinStart; // degrees
    float fSpin = 0.0f;

private:
    bool BelowPicture() const;
};
