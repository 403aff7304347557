// The fade from the finished stage to black; once black, the world is cleared and the ending begins.
#pragma once

#include "task/Task.h"

class CEndingInBlack : public CMover {
public:
    CEndingInBlack();
    int Move() override;
    void Draw() override;

    // The black picture over the whole screen at the given opacity; the fade after a skip uses it too.
    static void DrawCover(float alpha);

    float fAlpha = 0.0f;
};
