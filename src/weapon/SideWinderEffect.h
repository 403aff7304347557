// One puff of a missile's smoke trail: it first runs back along the missile's heading, drifts ever
// faster to the left with the scrolling scene, grows and fades out in about 0.6 s.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CSideWinderEffect : public CMover {
public:
    // `puff` counts the puffs of the missile's trail from 0; it only decides which are drawn light.
    CSideWinderEffect(const kit::Vec3& pos, float missileSpeed, float missileHeading, int puff = 0);
    int Move() override;
    void Draw() override;

    float fAlpha = 255.0f;
    kit::Vec3 fPos;
    float fDriftX = -300.0f;
    float fBackSpeed;
    float fHeading;
    float fScale = 1.0f;
    float fGrowth = 9.0f;
    int iPuff;
};
