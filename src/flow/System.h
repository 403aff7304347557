// The head-up display of a play: the score board with the high score and score, the heroine's face
// and lives, and the row of sixteen missile icons showing the filled lock slots.
#pragma once

#include "task/Task.h"

class CSystem : public CMover {
public:
    CSystem();
    int Move() override;
    void Draw() override;

    int IconFrame = 2;         // frame 0-2 of the lit missile icons
    float BoardY = 0.0f;       // 0 shown .. -54 slid up
    float BoardSpeed = 500.0f; // pixels per second
    float IconY = 641.0f;      // starts below the screen
    float FrameTimer = 0.0f;
    float Age = 0.0f;
    float IconSlide = 179.0f;
    float FaceAlpha;

private:
    void UpdateFaceAlpha();
    void SlideBoard();
    void RaiseIcons();
    void AnimateIcons();
    void DrawLivesAndFace() const;
    void DrawScores() const;
    void DrawMissileIcons() const;
};
