// The fade to black after the ending is skipped; the cover goes four seconds after the skip.
#pragma once

#include "task/Task.h"

class CEndingOutBlack : public CMover {
public:
    CEndingOutBlack();
    int Move() override;
    void Draw() override;

    float fAlpha = 0.0f;
    float fTime = 0.0f;
};
