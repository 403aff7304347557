// The screens that stop play: the pause menu (PLAY / TITLE) and the game-over picture, both of
// which end by resuming play or handing over to a new title screen.
#pragma once

#include "task/Task.h"

class CGameSystem : public CMover {
public:
    static constexpr int kModeGameOver = 0;
    static constexpr int kModePause = 1;

    explicit CGameSystem(int mode);
    int Move() override;
    void Draw() override;

    int Mode;
    int PrevCursor = 0;
    int Cursor = 0; // 0 = PLAY, 1 = TITLE
    float Timer = 0.0f;
    float Alpha = 0.0f; // the black picture over the scene
    int Started = 0;
    // Every pair starts at "held": the key that opened the screen must be released first.
    int KeyUpPrev = 1, KeyUpNow = 1;
    int KeyDownPrev = 1, KeyDownNow = 1;
    int KeyZPrev = 1, KeyZNow = 1;
    int KeyPPrev = 1, KeyPNow = 1;
    int Decided = 0;
    // Game over: the score the game ended with, kept before the stage (and the score) is cleared,
    // and 1 when it is a new record.
    int iFinalScore = 0;
    int NewRecord = 0;

private:
    int MoveGameOver();
    int MovePause();
    int FadeToTitle();
    void ReadKeys();
    void MoveCursor();
    int Resume();
    void DrawGameOver() const;
    void DrawFinalScore() const;
    void DrawPause() const;
};
