// The scrolling wire grid behind the action: a flat grid of lines with a ray receding from every
// crossing, drifting left with the world and pulsing in brightness.
#pragma once

#include "task/Task.h"

class CBackGround : public CMover {
public:
    CBackGround();
    int Move() override;
    void Draw() override;

    float fSpeed;
    float fTime = 0.0f;
    float fPhase = 0.0f; // degrees
    float fLineX[20];
    int iColorR = 0, iColorG = 127, iColorB = 127;
    float fDepth = 430.0f;
    float fAlpha = 0.0f;

private:
    void ScrollLines();
    void UpdateAlpha();
};
