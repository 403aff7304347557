// One line of the ending's text: a heading that fades in and out at the centre of the screen, or a
// credit row that rises from the bottom of the right half and leaves at the top.
#pragma once

#include "scene/CreditRows.h"
#include "task/Task.h"

class CEndingStr : public CMover {
public:
    static constexpr int kFirstHeading = 0;
    static constexpr int kSecondHeading = 1;
    static constexpr int kCreditRow = -1;

    // The text is copied, at most 259 bytes of it.
    CEndingStr(const char* text, int kind);
    int Move() override;
    void Draw() override;

    char szText[kCreditRowBytes] = {};
    int iKind;
    float fTime = 0.0f;
    float fSpeed = 35.0f; // pixels per second upward
    float fAlpha = 0.0f;  // a heading's opacity
    float fX = 400.0f, fY = 600.0f;

private:
    int Rise();
    int FadeInAndOut();
};
