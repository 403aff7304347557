// The title screen: a three-picture splash with white cross-fades, a blinking "Press Z Key", then
// the START/EXIT menu and a fade to black.
#pragma once

#include "task/Task.h"

class CTitle : public CMover {
public:
    CTitle();
    int Move() override;
    void Draw() override;

    int Scene = 0;
    int Cursor = 0; // 0 = START, 1 = EXIT
    int KeyZPrev = 0, KeyZNow = 0;
    int KeyUp = 0, KeyDown = 0;
    int MenuShown = 0;
    int Decided = 0;
    float Timer = 0.0f;
    float Alpha = 255.0f; // the white picture over everything
    float FadeAlpha = 0.0f;
    float BlinkTimer = 0.0f;
    int BlinkCount = 0;

private:
    void ReadKeys();
    bool ZPressed() const;
    void RunSplash();
    void FadeFromWhite();
    void FadeToWhite(int nextScene);
    void SkipTo(int scene, float time);
    int RunFadeOut();
    void RunPressZ();
    void RunMenu();
    void PlaySe(int sound) const;
};
