// Writing settings.ini back: a table of files as a player keeps them, each with the settings the
// game changed; everything else stays byte for byte, and the file reads back with the new values
// and the same warnings as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Settings.h"
#include "app/SettingsFile.h"

namespace {

// Parses under one fixed file name, so the warnings for the text before and after a rewrite differ
// only if the lines they name do.
std::vector<std::string> WarningsOf(const std::string& text, CSettings* settings) {
    std::vector<std::string> warnings;
    settings->Parse(text, "settings.ini", &warnings);
    return warnings;
}

// A change goes into the last line for its setting if that line is good, and otherwise to the end
// of the file. With 80 followed by "loud", rewriting the 80 would have no effect, because the
// later bad line puts the setting back to its default; an added line after both is the one that
// counts.
TEST(SettingsRewrite, ChangesRewriteOnlyTheirOwnLines) {
    const struct {
        const char* name;
        std::string before;
        // Name and new value in pairs. Settings that have no usable line are added in this order:
        // key_fire, then fullscreen, while key_up between them is rewritten where it stands.
        CSettingsFile::Changes changes;
        // The complete file, byte for byte, so changes to spacing, letter case, line ends or a
        // missing last line break are caught.
        std::string after;
    } cases[] = {
        {"no file yet", "", {{"music_volume", "60"}}, "music_volume = 60\n"},
        {"comments, blank lines, sections and unknown lines stay",
         "# my settings\n\n[sound]\nmusic_volume = 80\n; louder later\nfavourite_colour = teal\n",
         {{"music_volume", "60"}},
         "# my settings\n\n[sound]\nmusic_volume = 60\n; louder later\nfavourite_colour = teal\n"},
        {"the line keeps its spelling and spacing",
         "  Music_Volume=80\neffects_volume   =   040\n",
         {{"music_volume", "60"}},
         "  Music_Volume=60\neffects_volume   =   040\n"},
        {"spacing after the equals sign",
         "music_volume =\t 80\n",
         {{"music_volume", "5"}},
         "music_volume =\t 5\n"},
        {"the other settings are left as written",
         "effects_volume = 040\ncontinues=3\nmusic_volume = 80\n",
         {{"music_volume", "100"}},
         "effects_volume = 040\ncontinues=3\nmusic_volume = 100\n"},
        {"a bad line stays, and the value goes at the end",
         "music_volume = loud\nkey_fire = Space\n",
         {{"music_volume", "60"}},
         "music_volume = loud\nkey_fire = Space\nmusic_volume = 60\n"},
        {"an empty value is a bad line",
         "music_volume =\n",
         {{"music_volume", "60"}},
         "music_volume =\nmusic_volume = 60\n"},
        {"a later bad line is the one that counts",
         "music_volume = 80\nmusic_volume = loud\n",
         {{"music_volume", "60"}},
         "music_volume = 80\nmusic_volume = loud\nmusic_volume = 60\n"},
        {"of two good lines the last is rewritten",
         "music_volume = 80\nmusic_volume = 70\n",
         {{"music_volume", "60"}},
         "music_volume = 80\nmusic_volume = 60\n"},
        {"missing settings join the end in turn",
         "# keys\nkey_up = W\n",
         {{"key_fire", "Space"}, {"key_up", "Up"}, {"fullscreen", "yes"}},
         "# keys\nkey_up = Up\nkey_fire = Space\nfullscreen = yes\n"},
        {"a last line without its end", "music_volume = 80", {{"music_volume", "60"}}, "music_volume = 60"},
        {"a last line without its end, and one added",
         "# mine",
         {{"continues", "5"}},
         "# mine\ncontinues = 5\n"},
        {"Windows line ends",
         "# mine\r\nmusic_volume = 80\r\n",
         {{"music_volume", "60"}},
         "# mine\r\nmusic_volume = 60\r\n"},
        {"keys",
         "key_fire = Space, Z\nkey_lock_on = X\n",
         {{"key_fire", "X"}, {"key_lock_on", "Space, Z"}},
         "key_fire = X\nkey_lock_on = Space, Z\n"},
        {"a line that isn't a setting stays",
         "just some words\nwindow_scale = 2\n",
         {{"window_scale", "fit"}},
         "just some words\nwindow_scale = fit\n"},
        {"nothing changed", "# untouched\nmusic_volume = 80\n", {}, "# untouched\nmusic_volume = 80\n"},
    };
    // Each case is tested twice over: the text itself, and what the parser makes of it. The second
    // part guards against a rewrite that looks right but isn't read as meant.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = CSettingsFile::Rewrite(c.before, c.changes);
        EXPECT_EQ(after, c.after);
        CSettings before, written;
        const std::vector<std::string> warningsBefore = WarningsOf(c.before, &before);
        const std::vector<std::string> warningsAfter = WarningsOf(after, &written);
        // ValueText gives the form used in the file, so the value handed to Rewrite must come back
        // as the same text.
        for (const auto& [name, value] : c.changes) {
            EXPECT_EQ(written.ValueText(name), value) << name << " reads back as written";
        }
        // Goes through the full list of settings, not just those in the file, so a rewrite that
        // disturbs a neighbour fails even if the text looks harmless.
        for (const std::string& name : CSettings::Names()) {
            const bool changed = std::any_of(c.changes.begin(), c.changes.end(),
                                             [&](const auto& change) { return change.first == name; });
            if (!changed) {
                EXPECT_EQ(written.ValueText(name), before.ValueText(name)) << name << " is as it was";
            }
        }
        // The warnings carry line numbers, so this also shows that no line was put in or taken out
        // above a bad one. Rewriting in place or adding at the end keeps those numbers.
        EXPECT_EQ(warningsAfter, warningsBefore) << "a bad line is still named, as before";
    }
}

// Words come back in lower case whatever the file used, so YES gives "yes", while key names keep
// the spelling the player wrote. Settings without a line give the text of their default.
TEST(SettingsRewrite, EverySettingHasItsValueText) {
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Parse(
        "fullscreen = YES\nwindow_scale = Fit\nmusic_volume = 35\nkey_left = j, Left\neffects = LIGHT\n", "s",
        &warnings);
    EXPECT_EQ(settings.ValueText("fullscreen"), "yes");
    EXPECT_EQ(settings.ValueText("window_scale"), "fit");
    EXPECT_EQ(settings.ValueText("music_volume"), "35");
    EXPECT_EQ(settings.ValueText("effects_volume"), "100");
    EXPECT_EQ(settings.ValueText("gamepad_dead_zone"), "50");
    EXPECT_EQ(settings.ValueText("continues"), "3");
    EXPECT_EQ(settings.ValueText("key_left"), "j, Left");
    EXPECT_EQ(settings.ValueText("key_quit"), "Escape");
    // The eight are the settings that are not keys: full screen, window scale, the two volumes,
    // the dead zone, continues, language and effects. A new one of that kind changes this number.
    EXPECT_EQ(CSettings::Names().size(), 8u + CSettings::KeySettings().size());
    EXPECT_EQ(settings.ValueText("language"), "auto");
    EXPECT_EQ(settings.ValueText("effects"), "light");
    // Replaces the "j, Left" read from the file above. Since the new list is just the key's own
    // default, the entry is removed and the list of bindings ends up empty.
    settings.BindKeys(kit::Key::Left, {"Left"});
    EXPECT_TRUE(settings.KeyBindings.empty()) << "a key on its own default is no binding";
    settings.BindKeys(kit::Key::Z, {"Space"});
    EXPECT_EQ(settings.KeysOf(kit::Key::Z), std::vector<std::string>{"Space"});
}

// Gives each test a folder path that doesn't exist yet, so that the first save has to make the
// folders itself. The process number in the name keeps test programs running side by side apart.
class SettingsSave : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("zentrova-settings-save-" + std::to_string(::getpid()));
        // Clears what a broken-off run with the same process number may have left; a path that
        // doesn't exist is no error here.
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

// The file is read again at the moment of writing: an edit the player made meanwhile stays.
TEST_F(SettingsSave, TheFolderIsMadeAndThePlayersOwnEditsStay) {
    const std::string path = (folder_ / "zentrova" / "settings.ini").string();
    std::string error;
    // Two levels are missing at this point, the test's folder and the one inside it, and both must
    // be made before the file can be written.
    ASSERT_TRUE(CSettingsFile::Save(path, {{"music_volume", "60"}}, &error)) << error;
    // Opened for appending, so it adds below the saved line as a player's editor would. The stream
    // closes at the end of the statement, so the next save sees the text.
    std::ofstream(path, std::ios::app) << "# added by hand\n";
    ASSERT_TRUE(CSettingsFile::Save(path, {{"music_volume", "65"}}, &error)) << error;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    // The new volume replaces the old one in place and the note stays below it. A save from a
    // remembered copy of the first text would lose the note.
    EXPECT_EQ(text.str(), "music_volume = 65\n# added by hand\n");
}

TEST_F(SettingsSave, AFolderThatCantBeWrittenIsOneLine) {
    std::filesystem::create_directories(folder_);
    // An ordinary file takes the name the folder needs, so making the folder fails whoever runs
    // the test; taking away write permission would not stop root.
    std::ofstream(folder_ / "zentrova") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(
        CSettingsFile::Save((folder_ / "zentrova" / "settings.ini").string(), {{"continues", "1"}}, &error));
    EXPECT_NE(error.find("settings.ini: cannot be written"), std::string::npos) << error;
    // The error is meant to be shown as a single line, so it must hold no line break, not even at
    // its end.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
