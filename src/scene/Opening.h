// The 21-second opening that starts every game: a fade in from black, the stage with its enemies and
// the CEO, the scroll, two bursts of shots for show, the take-off, the stage-name banners and a fade
// out, after which play begins.
#pragma once

#include "task/Task.h"

class CEnemy01;

class COpening : public CMover {
public:
    COpening();
    // Hands over to play: the HUD, the heroine, and the stage script released.
    ~COpening() override;
    int Move() override;
    void Draw() override;

    CEnemy01* pEnemy[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int EntryStarted = 0;
    int NameShown = 0;
    float fTime = 0.0f; // some steps jump it forward
    float fShotTime = 0.0f;
    float fAlpha = 255.0f; // the black cover
    float fScroll = 0.0f;  // what the opening writes into the world's scroll speed
    int Finished = 0;      // 1 once the final fade is complete: a world torn down earlier starts no play

private:
    void FadeIn();
    void SpeedUpScroll();
    void SlowDownScroll();
    void Burst(const float (&rowY)[3]);
    void BlowUpEnemies();
    void StartTakeOff();
    int ShowNamesAndFadeOut();
};
