// The CONTINUE? screen over the stopped play when the heroine's last life goes: it counts down
// from 9, one a second. Z brings her back at once with full lives and the score starting again;
// X, or the count running out, lets her fall to the game over.
#pragma once

#include "flow/Menu.h"
#include "task/Task.h"

class CContinue : public CMover {
public:
    CContinue();
    int Move() override;
    void Draw() override;

    int Count = 9;      // the number shown, from 9 down to 0
    float Timer = 0.0f; // seconds into the current number
    CMenu Menu;

private:
    int TakeContinue();
    int GiveUp();
    void CountDown();
};
