// The ending's controller: a black screen with the ending music, the two headings, the credit rows
// and the six pictures released on their times, Z to skip, and after 88.5 seconds the music faded
// out and a new title screen.
#pragma once

#include "task/Task.h"

class CEnding : public CMover {
public:
    static constexpr float kLength = 88.5f; // seconds

    // Starts the ending music and saves the high score the game has reached.
    CEnding();
    int Move() override;
    void Draw() override;

    float fPictTime = 0.0f;   // for the pictures and the end; a skip sets it to the end
    float fCreditTime = 0.0f; // for the texts
    int RowShown[100] = {};   // the first 35 follow the credit table
    int PictShown[6] = {};
    int KeyZPrev = 1, KeyZNow = 1; // Z held as the ending starts is not a press
    int Skipped = 0;               // after a skip nothing more is released

private:
    void SkipOnZ();
    void ReleaseTexts();
    void ReleasePictures();
    int FadeToTitle();
};
