// One tiny spark thrown off by a hit, in screen pixels: it flies, drags, drifts with the world and
// falls while it fades.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CShotSpark : public CMover {
public:
    explicit CShotSpark(kit::Vec3 position);
    int Move() override;
    void Draw() override;

    int Frame;     // which of the 30 spark images
    float fVel[2]; // pixels per second
    float fAngle;  // whole degrees
    float fAlpha = 255.0f;
    float fFadeSpeed; // opacity lost per second
    kit::Vec3 fPos;
};
