// One animated explosion sprite flying outward from a destroyed enemy, in screen pixels.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CExplode : public CMover {
public:
    // `angle` is a heading in degrees; `speed` pixels per second.
    CExplode(kit::Vec3 position, float speed, float angle);
    int Move() override;
    void Draw() override;

    float Timer = 0.0f;
    kit::Vec3 fPos;
    float fSpeed;
    float fAngle;
    int Frame = 0;
};
