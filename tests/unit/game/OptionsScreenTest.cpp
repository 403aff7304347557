// The OPTIONS screen: each page's settings changed with the keys, each change written into
// settings.ini at once (and only its own line), a key chosen by pressing it (taken, swapped,
// refused or left as it was), the defaults, continues for the next game; a settings folder that
// can't be written is one line on screen and in the log; a run the player isn't playing writes
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "GameFixture.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "flow/OptionsScreen.h"
#include "flow/Title.h"

namespace {

class OptionsScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldXdg_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CONFIG_HOME", (Scratch() / "config").c_str(), 1);
        settings_ = Scratch() / "config" / "zentrova" / "settings.ini";
        std::filesystem::create_directories(settings_.parent_path());
        World().GameMenus = 1;
        World().LivePlay = true;
        World().ContinuesAllowed = 3;
        new CTitle();
    }
    void TearDown() override {
        oldXdg_ ? setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        GameFixture::TearDown();
    }
    void WriteSettings(const std::string& text) const { std::ofstream(settings_) << text; }
    std::string Settings() const {
        std::ifstream in(settings_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    COptionsScreen* Open() {
        auto* screen = new COptionsScreen();
        Frame();
        return screen;
    }
    // From the list of pages, the page at `index` (0 DISPLAY ... 3 GAME).
    void OpenPage(int index) {
        for (int i = 0; i < index; ++i) {
            Press({kit::Key::Down});
        }
        Press({kit::Key::Z});
    }
    void PressKeyboard(const std::string& name) {
        kit::SetOverrideKeyPressed(name);
        Frame();
        kit::SetOverrideKeyPressed("");
        Frame();
    }

    std::filesystem::path settings_;
    std::optional<std::string> oldXdg_;
};

TEST_F(OptionsScreenTest, VolumesStepByFiveAndEachChangeIsWrittenAtOnce) {
    WriteSettings("# mine\nmusic_volume = 80\nfavourite = teal\n");
    COptionsScreen* screen = Open();
    OpenPage(1);
    ASSERT_EQ(screen->Page, COptionsScreen::kSound);
    EXPECT_EQ(screen->Menu.Entries[0], "MUSIC\t80");
    Press({kit::Key::Left});
    EXPECT_EQ(Settings(), "# mine\nmusic_volume = 75\nfavourite = teal\n");
    EXPECT_EQ(World().BgmNo, 0);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 1) << "the music plays at its new level";
    for (int i = 0; i < 20; ++i) {
        Press({kit::Key::Right});
    }
    EXPECT_EQ(screen->Menu.Entries[0], "MUSIC\t100");
    Press({kit::Key::Down});
    Hold({kit::Key::Left});
    Frame();
    EXPECT_EQ(CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeShot), 1)
        << "the effects sound at their new level";
    ReleaseAll();
    Frame();
    EXPECT_EQ(Settings(), "# mine\nmusic_volume = 100\nfavourite = teal\neffects_volume = 95\n");
    Press({kit::Key::X});
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0) << "leaving the page stops the music";
    EXPECT_EQ(screen->Page, COptionsScreen::kPages);
    EXPECT_EQ(screen->Menu.Cursor, 1) << "back on SOUND";
    Press({kit::Key::X});
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
}

TEST_F(OptionsScreenTest, TheWindowsSizeGoesRoundAndTheScreenSwitches) {
    COptionsScreen* screen = Open();
    OpenPage(0);
    EXPECT_EQ(screen->Menu.Entries, (std::vector<std::string>{"SCREEN\tWINDOW", "WINDOW SIZE\t1x"}));
    Press({kit::Key::Z});
    EXPECT_TRUE(kit::FullScreen());
    EXPECT_EQ(Settings(), "fullscreen = yes\n");
    Press({kit::Key::Left});
    EXPECT_FALSE(kit::FullScreen());
    Press({kit::Key::Down});
    const char* sizes[] = {"2x", "FIT", "1x", "2x"};
    for (const char* size : sizes) {
        Press({kit::Key::Right});
        EXPECT_EQ(screen->Menu.Entries[1], std::string("WINDOW SIZE\t") + size);
    }
    Press({kit::Key::Left});
    EXPECT_EQ(Settings(), "fullscreen = no\nwindow_scale = 1\n");
}

// A key pressed for a game key becomes its key. One another game key has is swapped, F11 is the
// window's, and B (a game key with no keyboard key's name) or five seconds leave the key as it was.
TEST_F(OptionsScreenTest, AKeyIsChosenByPressingIt) {
    WriteSettings("key_fire = Space, Z\n");
    COptionsScreen* screen = Open();
    OpenPage(2);
    for (int i = 0; i < 4; ++i) {
        Press({kit::Key::Down});
    }
    ASSERT_EQ(screen->Menu.Entries[4], "FIRE\tSpace, Z");
    Press({kit::Key::Z});
    ASSERT_EQ(screen->Choosing, 4);
    EXPECT_EQ(World().WaitingForKey, 1);
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Menu.Cursor, 4) << "the game keys wait while a key is chosen";
    PressKeyboard("J");
    EXPECT_EQ(screen->Choosing, -1);
    EXPECT_EQ(World().WaitingForKey, 0);
    EXPECT_EQ(screen->Menu.Entries[4], "FIRE\tJ");
    EXPECT_EQ(Settings(), "key_fire = J\n");

    Press({kit::Key::Z});
    PressKeyboard("X");
    EXPECT_EQ(screen->Menu.Entries[4], "FIRE\tX");
    EXPECT_EQ(screen->Menu.Entries[5], "LOCK-ON\tJ");
    EXPECT_EQ(screen->Note, "FIRE: X, SWAPPED WITH LOCK-ON");
    EXPECT_EQ(Settings(), "key_fire = X\nkey_lock_on = J\n");

    Press({kit::Key::Z});
    PressKeyboard("F11");
    EXPECT_EQ(screen->Menu.Entries[4], "FIRE\tX");
    EXPECT_EQ(screen->Note, "F11 SWITCHES THE SCREEN: NOT CHANGED");

    Press({kit::Key::Z});
    Press({kit::Key::X}); // the gamepad's B: no keyboard key is named
    EXPECT_EQ(screen->Choosing, -1);
    EXPECT_EQ(screen->Note, "FIRE KEEPS X");
    EXPECT_EQ(World().pGameSystemList->Count(), 1) << "B left the choice, not the screen";

    Press({kit::Key::Z});
    Frames(static_cast<int>(COptionsScreen::kChoosingSeconds / World().OneFrameTime) + 2);
    EXPECT_EQ(screen->Choosing, -1);
    EXPECT_EQ(Settings(), "key_fire = X\nkey_lock_on = J\n");
}

TEST_F(OptionsScreenTest, DefaultsPutBackOnlyWhatChanged) {
    WriteSettings("key_up = W\nkey_fire = Z\ngamepad_dead_zone = 30\n# end\n");
    COptionsScreen* screen = Open();
    OpenPage(2);
    const int defaults = static_cast<int>(screen->Menu.Entries.size()) - 1;
    Press({kit::Key::Up});
    ASSERT_EQ(screen->Menu.Cursor, defaults);
    EXPECT_EQ(screen->Menu.Entries[defaults - 1], "PAD DEAD ZONE\t30 %");
    Press({kit::Key::Z});
    EXPECT_EQ(Settings(), "key_up = Up\nkey_fire = Z\ngamepad_dead_zone = 50\n# end\n");
    EXPECT_EQ(screen->Note, "EVERY KEY IS BACK ON ITS DEFAULT");
    Press({kit::Key::Up});
    Press({kit::Key::Left});
    EXPECT_EQ(screen->Menu.Entries[defaults - 1], "PAD DEAD ZONE\t45 %");
}

TEST_F(OptionsScreenTest, ContinuesAreTheNextGamesFromZeroToNine) {
    COptionsScreen* screen = Open();
    OpenPage(3);
    EXPECT_EQ(screen->Menu.Entries[0], "CONTINUES\t3");
    for (int i = 0; i < 5; ++i) {
        Press({kit::Key::Left});
    }
    EXPECT_EQ(World().ContinuesAllowed, 0);
    for (int i = 0; i < 12; ++i) {
        Press({kit::Key::Right});
    }
    EXPECT_EQ(World().ContinuesAllowed, 9);
    EXPECT_EQ(Settings(), "continues = 9\n");
}

// The language goes round the desktop's, English and Japanese, each written and shown at once.
TEST_F(OptionsScreenTest, TheLanguageGoesRoundAndIsWritten) {
    COptionsScreen* screen = Open();
    OpenPage(3);
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Menu.Entries[1], "LANGUAGE\tAS THE DESKTOP");
    const char* const written[] = {"language = en\n", "language = ja\n", "language = auto\n"};
    for (const char* text : written) {
        Press({kit::Key::Right});
        EXPECT_EQ(Settings(), text);
    }
    Press({kit::Key::Left});
    EXPECT_EQ(Settings(), "language = ja\n");
    std::string error;
    CLanguage::Use({}, CLanguage::Folder(), &error); // the game's own texts for the tests after
}

// The effects' look goes round auto, full and light, written and drawn at once.
TEST_F(OptionsScreenTest, TheEffectsLookGoesRoundAndIsDrawnAtOnce) {
    COptionsScreen* screen = Open();
    OpenPage(3);
    Press({kit::Key::Down});
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Menu.Entries[2], "EFFECTS LOOK\tAUTO");
    Press({kit::Key::Right});
    EXPECT_EQ(Settings(), "effects = full\n");
    EXPECT_FALSE(World().Effects.Light());
    Press({kit::Key::Right});
    EXPECT_EQ(Settings(), "effects = light\n");
    EXPECT_EQ(screen->Menu.Entries[2], "EFFECTS LOOK\tLIGHT");
    EXPECT_TRUE(World().Effects.Light());
    Press({kit::Key::Right});
    EXPECT_EQ(Settings(), "effects = auto\n");
    EXPECT_FALSE(World().Effects.Light()) << "auto on the headless backend draws full";
}

// The change holds for this run; the screen and the log say once why it was not kept.
TEST_F(OptionsScreenTest, ASettingsFolderThatCantBeWrittenIsOneLine) {
    std::filesystem::remove_all(settings_.parent_path());
    std::ofstream(settings_.parent_path()) << "a file where the folder should be";
    COptionsScreen* screen = Open();
    OpenPage(3);
    testing::internal::CaptureStderr();
    Press({kit::Key::Right});
    Press({kit::Key::Right});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(World().ContinuesAllowed, 5);
    EXPECT_EQ(said.find("zentrova: the settings were not saved, and hold for this run only: "), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(screen->Note, "NOT SAVED (Not a directory): FOR THIS RUN ONLY");
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), screen->Note));
}

TEST_F(OptionsScreenTest, ARunThePlayerIsntPlayingWritesNothing) {
    World().LivePlay = false;
    WriteSettings("music_volume = 80\n");
    COptionsScreen* screen = Open();
    OpenPage(1);
    Press({kit::Key::Left});
    EXPECT_EQ(screen->Menu.Entries[0], "MUSIC\t75");
    EXPECT_EQ(Settings(), "music_volume = 80\n");
    Press({kit::Key::X});
    OpenPage(2); // from SOUND, two down
    Press({kit::Key::Left});
    EXPECT_EQ(World().ContinuesAllowed, 2) << "the game itself follows, as the recording did";
    EXPECT_EQ(Settings(), "music_volume = 80\n");
}

} // namespace
