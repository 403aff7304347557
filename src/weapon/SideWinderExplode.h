// A missile's explosion: six frames of 0.04 s that coast on with the missile's momentum.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CSideWinderExplode : public CMover {
public:
    CSideWinderExplode(const kit::Vec3& pos, float speed, float heading);
    int Move() override;
    void Draw() override;

    float fTimer = 0.0f;
    kit::Vec3 fPos;
    float fSpeed;
    float fHeading;
    int iFrame = 0;
};
