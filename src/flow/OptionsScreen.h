// The OPTIONS screen over the title: the player's settings on four pages, DISPLAY (window or full
// screen, the window's size), SOUND (the music's and the effects' volumes), CONTROLS (each game
// key's keyboard key, the gamepad's dead zone, the defaults) and GAME (continues, the language). Each change
// takes effect at once and goes into settings.ini as it is made; a file that can't be written is
// one line here and in the log, and the change holds for this run. A run played by a replay or
// the autopilot shows the screen and changes only the game: nothing outside it is touched.
#pragma once

#include <string>
#include <vector>

#include "app/Settings.h"
#include "flow/Menu.h"
#include "task/Task.h"

class COptionsScreen : public CMover {
public:
    enum Page { kPages, kDisplay, kSound, kControls, kGame };
    static constexpr float kChoosingSeconds = 5.0f; // with no key pressed, a key keeps its keys

    COptionsScreen();
    ~COptionsScreen() override;
    int Move() override;
    void Draw() override;

    int Page = kPages;
    CMenu Menu;        // the page shown
    int Choosing = -1; // the game key (in CSettings::KeySettings) waiting for its new key; -1: none
    float ChooseTimer = 0.0f;
    std::string Note;     // one line under the page: what a change did, or why it was not saved
    CSettings Settings;   // the file's, as this screen changes them
    int FullScreen = 0;   // what the screen shows now: 1 = full screen
    int MusicPlaying = 0; // the stage's theme plays while the music's volume is set

private:
    void OpenPage(int page);
    void ShowPage();
    std::vector<std::string> Rows() const;
    int MovePage();
    void BackToPages();
    void Change(int step);
    void ChangeDisplay(int step);
    void ChangeSound(int step);
    void ChangeControls(int step);
    void ChangeGame(int step);
    void UseLanguage() const;
    void StartChoosing(int key);
    void MoveChoosing();
    void Bind(int key, const std::string& name);
    void SetDefaultControls();
    void StopMusic();
    // Applies what changed to the kit and writes those settings, in the player's own game.
    void Keep(const std::vector<std::string>& names);
    void Apply(const std::string& name) const;
    void DrawChoosing() const;
};
