// The PRACTICE screen over the title: the stage's practice points, each with the stage clock it
// starts at, what comes there and its best practice score. Z starts the one chosen after a fade to
// black; X goes back to the title.
#pragma once

#include <vector>

#include "flow/Menu.h"
#include "flow/PracticePoints.h"
#include "task/Task.h"

class CPracticeScreen : public CMover {
public:
    CPracticeScreen();
    int Move() override;
    void Draw() override;

    std::vector<CPracticePoint> Points;
    CMenu Menu;
    int Decided = 0;        // a point was chosen: the screen fades to black, then its game starts
    float FadeAlpha = 0.0f; // the black picture over everything

private:
    int RunFadeOut();
};
