// The title screen: a three-picture splash with white cross-fades, a blinking "Press Z Key", then
// the menu and a fade to black. The menu is START, PRACTICE, REPLAYS, SCORES, OPTIONS and EXIT
// (START and EXIT alone under the rules of runs recorded before the others were there); each of
// the four between opens its screen over the title, which waits under it.
#pragma once

#include "flow/Menu.h"
#include "task/Task.h"

class CTitle : public CMover {
public:
    CTitle();
    int Move() override;
    void Draw() override;

    int Scene = 0;
    enum Entry { kStart, kPractice, kReplays, kScores, kOptions, kExit };

    int Cursor = 0; // 0 = START; the last entry is EXIT
    int KeyZPrev = 0, KeyZNow = 0;
    int KeyUp = 0, KeyDown = 0;
    int MenuShown = 0;
    int Decided = 0;
    float Timer = 0.0f;
    float Alpha = 255.0f; // the white picture over everything
    float FadeAlpha = 0.0f;
    float BlinkTimer = 0.0f;
    int BlinkCount = 0;
    CMenu Menu; // the game's own menus: the six entries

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
    void RunGameMenus();
    void OpenScreen(int entry);
    void DrawMenu() const;
    void PlaySe(int sound) const;
};
