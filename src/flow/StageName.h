// A stage-title banner: it slides in while fading in, holds, then stretches wide, flattens about its
// centre and fades out.
#pragma once

#include "task/Task.h"

class CStageName : public CMover {
public:
    explicit CStageName(int kind); // 0 or 1: which of the two stage-title pictures
    int Move() override;
    void Draw() override;

    // Grows the banner by dw and dh about its centre; the height never goes below 0.
    void Resize(float dw, float dh);

    int hImage = -1;
    int Kind;
    float fWidth = 0.0f, fHeight = 0.0f;
    float fLeft = 0.0f, fTop = 0.0f;
    float fRight = 0.0f, fBottom = 0.0f;
    float Timer = 0.0f;
    float fAlpha = 0.0f;

private:
    void SlideIn();
    float HoldUntil() const;
    void UpdateCorners();
};
