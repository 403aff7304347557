// The settings file: each setting and its values, what a bad line costs (one warning naming the
// file, the line and the default, and nothing else), unknown settings, and missing and unreadable
// files; then what reaches the kit's configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/Settings.h"

namespace {

using FullScreen = CSettings::FullScreen;

// Keeps the settings and the warnings of one parse together, so a test can look at both from a
// single call.
struct Parsed {
    CSettings settings;
    std::vector<std::string> warnings;
};

// Starts from default settings each time, so whatever a test finds different comes from its text.
Parsed ParseText(const std::string& text) {
    Parsed parsed;
    parsed.settings.Parse(text, "settings.ini", &parsed.warnings);
    return parsed;
}

// Gives the keyboard names bound to a game key in the order they were written. A key left on its
// default has no entry, so the empty list means the default, not a key without a name.
std::vector<std::string> NamesBoundTo(const CSettings& settings, kit::Key key) {
    for (const kit::KeyBinding& binding : settings.KeyBindings) {
        if (binding.key == key) {
            return binding.names;
        }
    }
    return {};
}

// Comments in both styles, blank lines and a section heading set nothing and raise no warning.
TEST(Settings, NoLinesAreTheGameAsItAlwaysWas) {
    const Parsed parsed = ParseText("# nothing set\n\n[display]\n; still nothing\n");
    EXPECT_TRUE(parsed.warnings.empty());
    // One configuration is left as the kit makes it, the other has the settings applied. Comparing
    // them keeps the test right if the kit's own defaults change, and fails if the two sets of
    // defaults drift apart.
    kit::Config plain, configured;
    parsed.settings.ApplyTo(&configured);
    EXPECT_EQ(parsed.settings.StartFullScreen, FullScreen::Ask);
    EXPECT_EQ(parsed.settings.Effects, CEffectsLook::Setting::Auto);
    EXPECT_EQ(configured.windowScale, plain.windowScale);
    EXPECT_EQ(configured.musicVolume, plain.musicVolume);
    EXPECT_EQ(configured.effectsVolume, plain.effectsVolume);
    EXPECT_EQ(configured.gamepadDeadZone, plain.gamepadDeadZone);
    EXPECT_TRUE(configured.keyBindings.empty());
    // Looked at in the settings themselves, with a plain number, since it isn't among the kit
    // values compared above.
    EXPECT_EQ(parsed.settings.Continues, 3);
}

// The values sit at the ends of their ranges where there is one: 0 and 100 for volume, 10 and 90
// for the dead zone, 0 and 9 for continues. Other rows vary letter case and spacing, which must
// make no difference.
TEST(Settings, EachSettingReadsItsValues) {
    const struct {
        const char* line;
        // A plain function pointer, which works because the lambdas in the table capture nothing.
        void (*check)(const CSettings&);
    } cases[] = {
        {"fullscreen = yes", [](const CSettings& s) { EXPECT_EQ(s.StartFullScreen, FullScreen::Yes); }},
        {"fullscreen=No", [](const CSettings& s) { EXPECT_EQ(s.StartFullScreen, FullScreen::No); }},
        {"fullscreen = ask", [](const CSettings& s) { EXPECT_EQ(s.StartFullScreen, FullScreen::Ask); }},
        {"window_scale = 2", [](const CSettings& s) { EXPECT_EQ(s.WindowScale, 2); }},
        {"window_scale = FIT", [](const CSettings& s) { EXPECT_EQ(s.WindowScale, 0); }},
        {"window_scale = 1", [](const CSettings& s) { EXPECT_EQ(s.WindowScale, 1); }},
        {"music_volume = 0", [](const CSettings& s) { EXPECT_EQ(s.MusicVolume, 0); }},
        {"music_volume = 100", [](const CSettings& s) { EXPECT_EQ(s.MusicVolume, 100); }},
        {"  effects_volume\t=  35  ", [](const CSettings& s) { EXPECT_EQ(s.EffectsVolume, 35); }},
        {"gamepad_dead_zone = 10", [](const CSettings& s) { EXPECT_EQ(s.GamepadDeadZone, 10); }},
        {"gamepad_dead_zone = 90", [](const CSettings& s) { EXPECT_EQ(s.GamepadDeadZone, 90); }},
        {"continues = 0", [](const CSettings& s) { EXPECT_EQ(s.Continues, 0); }},
        {"Continues = 9", [](const CSettings& s) { EXPECT_EQ(s.Continues, 9); }},
        {"key_fire = Space",
         [](const CSettings& s) {
             EXPECT_EQ(NamesBoundTo(s, kit::Key::Z), std::vector<std::string>{"Space"});
         }},
        {"KEY_LEFT = j, Left",
         [](const CSettings& s) {
             // Both the order and the small "j" are kept as the file has them.
             EXPECT_EQ(NamesBoundTo(s, kit::Key::Left), (std::vector<std::string>{"j", "Left"}));
         }},
        {"key_lock_on = Left Shift",
         [](const CSettings& s) {
             // The name contains a blank: lists of keys are split at commas, so this is one key
             // and not two.
             EXPECT_EQ(NamesBoundTo(s, kit::Key::X), std::vector<std::string>{"Left Shift"});
         }},
        {"effects = light", [](const CSettings& s) { EXPECT_EQ(s.Effects, CEffectsLook::Setting::Light); }},
        {"effects = FULL", [](const CSettings& s) { EXPECT_EQ(s.Effects, CEffectsLook::Setting::Full); }},
        {"effects = auto", [](const CSettings& s) { EXPECT_EQ(s.Effects, CEffectsLook::Setting::Auto); }},
        {"key_quit = q",
         [](const CSettings& s) {
             EXPECT_EQ(NamesBoundTo(s, kit::Key::Escape), std::vector<std::string>{"q"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = ParseText(std::string(c.line) + "\n");
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
        c.check(parsed.settings);
    }
}

// Walks the game's own list of keys and gives each a function key of its own, F1 to F12. The names
// must differ, because two game keys sharing one would be settled by dropping a binding.
TEST(Settings, EveryGameKeyCanBeBound) {
    std::string text;
    int function = 1;
    for (const CSettings::KeySetting& key : CSettings::KeySettings()) {
        text += std::string("key_") + key.name + " = F" + std::to_string(function++) + "\n";
    }
    const Parsed parsed = ParseText(text);
    EXPECT_TRUE(parsed.warnings.empty());
    EXPECT_EQ(parsed.settings.KeyBindings.size(), 12u);
    // Starts the numbering again, so that the second pass over the same list works out the same
    // name for each key.
    function = 1;
    for (const CSettings::KeySetting& key : CSettings::KeySettings()) {
        // The comparison is with a list of one name, so a default kept beside the new key would
        // fail too.
        EXPECT_EQ(NamesBoundTo(parsed.settings, key.key),
                  std::vector<std::string>{"F" + std::to_string(function++)})
            << key.name;
    }
}

// A keyboard key serves one game key. Where two would share one, the one the file bound gives way
// to one at its default, and the later line to the earlier; giving way puts a game key back on its
// default, and each such clash is one warning on the line that gives way, naming both. Quitting
// always keeps a key.
TEST(Settings, AKeyBoundToTwoGameKeysIsOneWarningNamingBoth) {
    using K = kit::Key;
    const struct {
        // Names are compared without regard to letter case, so "space" clashes with "Space", and
        // the warning quotes the spelling of the line that gives way. One shared name costs the
        // whole line: "z, Q" goes back to Escape and doesn't keep Q.
        const char* text;
        // Order counts. In the chain, lock-on gives up Space and returns to its default X, which
        // is what makes the X of the companions line clash; so that warning comes second.
        std::vector<std::string> warnings;
        // Game keys that are back on their defaults are not listed, so a line that gave way must
        // leave nothing here.
        std::vector<std::pair<K, std::vector<std::string>>> bound; // every binding left, in full
    } cases[] = {
        {"key_quit = Z\n",
         {"settings.ini:1: key_quit: Z would be both key_fire and key_quit; using Escape"},
         {}},
        {"key_quit = z, Q\n",
         {"settings.ini:1: key_quit: z would be both key_fire and key_quit; using Escape"},
         {}},
        {"key_fire = Escape\n",
         {"settings.ini:1: key_fire: Escape would be both key_quit and key_fire; using Z"},
         {}},
        {"key_fire = Space\nkey_quit = space\n",
         {"settings.ini:2: key_quit: space would be both key_fire and key_quit; using Escape"},
         {{K::Z, {"Space"}}}},
        {"key_quit = Q\nkey_pause = q\n",
         {"settings.ini:2: key_pause: q would be both key_quit and key_pause; using P"},
         {{K::Escape, {"Q"}}}},
        // Giving way can start another clash, settled the same way.
        {"key_fire = Space\nkey_lock_on = Space\nkey_companions = X\n",
         {"settings.ini:2: key_lock_on: Space would be both key_fire and key_lock_on; using X",
          "settings.ini:3: key_companions: X would be both key_lock_on and key_companions; using C"},
         {{K::Z, {"Space"}}}},
        // Swapped keys share none, and quitting may move to another key.
        {"key_pause = Escape\nkey_quit = P\n", {}, {{K::P, {"Escape"}}, {K::Escape, {"P"}}}},
        {"key_fire = Space, Z\n", {}, {{K::Z, {"Space", "Z"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed parsed = ParseText(c.text);
        EXPECT_EQ(parsed.warnings, c.warnings);
        // The bindings are copied into pairs so that they can be compared with the table in one
        // step, extras and order included.
        std::vector<std::pair<K, std::vector<std::string>>> bound;
        for (const kit::KeyBinding& binding : parsed.settings.KeyBindings) {
            bound.emplace_back(binding.key, binding.names);
        }
        EXPECT_EQ(bound, c.bound);
    }
}

// However long the bad text, the warning quotes 60 characters of it and an ellipsis.
TEST(Settings, AWarningQuotesAtMostSixtyCharactersOfTheBadText) {
    // Long enough that a warning quoting it whole could not be mistaken for the expected one.
    const std::string novel(4000, 'k');
    // The ellipsis is a single character but three bytes in UTF-8, so the quoted text is 63 bytes
    // long.
    const std::string quoted = std::string(60, 'k') + "…";
    const struct {
        std::string line;
        // Compared whole. The volume case quotes nothing of the bad text, since its warning names
        // the range that is allowed.
        std::string warning;
    } cases[] = {
        {"key_fire = " + novel,
         "settings.ini:1: key_fire: no keyboard key is called \"" + quoted + "\"; using Z"},
        {novel + " = 3", "settings.ini:1: " + quoted + ": unknown setting; ignored"},
        {"music_volume = " + novel,
         "settings.ini:1: music_volume: a whole number from 0 to 100 is needed; using 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        EXPECT_EQ(ParseText(c.line + "\n").warnings, std::vector<std::string>{c.warning});
    }
}

// A bad line is one warning, "FILE:LINE: what; using DEFAULT", and the setting is back at its
// default even where an earlier line set it; the lines around it still count.
TEST(Settings, ABadLineIsOneWarningWithItsDefault) {
    // The numbers lie just outside their ranges or aren't whole: 101 and -5 for volume, 5 and 95
    // for the dead zone, 10 and -1 for continues, 1.5 for the scale. The value with fourteen
    // digits doesn't fit an int and must fall back like the others.
    const struct {
        const char* line;
        const char* said; // in the warning
    } cases[] = {
        {"fullscreen = maybe", "using ask"},
        {"fullscreen =", "using ask"},
        {"window_scale = 3", "using 1"},
        {"window_scale = 1.5", "using 1"},
        {"music_volume = 101", "using 100"},
        {"music_volume = -5", "using 100"},
        {"music_volume = loud", "using 100"},
        {"effects_volume = 50%", "using 100"},
        {"effects_volume = 99999999999999", "using 100"},
        {"gamepad_dead_zone = 5", "using 50"},
        {"gamepad_dead_zone = 95", "using 50"},
        {"continues = 10", "using 3"},
        {"continues = -1", "using 3"},
        {"continues = lots", "using 3"},
        {"key_fire = Jump", "using Z"},
        {"key_fire = Space,,X", "using Z"},
        {"key_pause =", "using P"},
        {"effects = lite", "using auto"},
        {"effects =", "using auto"},
        {"speed = 11", "unknown setting; ignored"},
        {"key_jump = Space", "unknown setting; ignored"},
        {"music volume 20", "not a setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is the third of four. Two good lines before it show whether it undoes more
        // than its own setting, and the one after it shows that reading goes on.
        const Parsed parsed = ParseText(std::string("music_volume = 40\nkey_fire = Space\n") + c.line +
                                        "\neffects_volume = 30\n");
        ASSERT_EQ(parsed.warnings.size(), 1u);
        const std::string& warning = parsed.warnings[0];
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // warning begins with the file and line.
        EXPECT_EQ(warning.rfind("settings.ini:3: ", 0), 0u) << warning;
        EXPECT_NE(warning.find(c.said), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        kit::Config plain, configured;
        parsed.settings.ApplyTo(&configured);
        EXPECT_EQ(parsed.settings.StartFullScreen, FullScreen::Ask);
        EXPECT_EQ(parsed.settings.Effects, CEffectsLook::Setting::Auto);
        EXPECT_EQ(configured.windowScale, plain.windowScale);
        EXPECT_EQ(configured.gamepadDeadZone, plain.gamepadDeadZone);
        const std::string line = c.line;
        const bool firesElsewhere = line.rfind("key_fire", 0) == 0;
        EXPECT_EQ(configured.keyBindings.size(), firesElsewhere ? 0u : 1u);
        // A bad volume returns to 100 and not to the 40 set two lines earlier. "music volume 20",
        // with a blank in place of the underscore, isn't that setting, so it leaves the 40 alone.
        EXPECT_EQ(configured.musicVolume, line.rfind("music_volume", 0) == 0 ? 100 : 40);
        EXPECT_EQ(configured.effectsVolume, 30);
    }
}

// Gives each test a real folder of its own, made before it starts and removed after it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("zentrova-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // Deleting what is in a folder needs write and search rights on it, so the owner's rights
        // are given back first.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

// A file that doesn't exist is the normal state of a new player and says nothing, and neither does
// an empty path. Something that is there but can't be read is worth a warning.
TEST_F(SettingsFile, MissingIsSilentUnreadableIsOneWarning) {
    const std::string missing = (folder_ / "none" / "settings.ini").string();
    const std::string folder = (folder_ / "settings.ini").string();
    // Makes a folder where the file should be: the path exists but can't be read as text, and this
    // works for root too.
    std::filesystem::create_directories(folder);
    const struct {
        std::string path;
        size_t warnings;
    } cases[] = {{missing, 0}, {folder, 1}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CSettings settings;
        std::vector<std::string> warnings;
        settings.Load(c.path, &warnings);
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings == 1) {
            EXPECT_EQ(warnings[0].rfind(c.path + ": cannot be read", 0), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find("using the default settings"), std::string::npos) << warnings[0];
        }
        // Holds for the three paths alike: whatever the reason nothing was read, the settings stay
        // at their defaults.
        EXPECT_EQ(settings.MusicVolume, 100);
    }
}

TEST_F(SettingsFile, AFileWithoutReadPermissionIsOneWarning) {
    // Permissions don't stop root from reading, so the file would be read without a warning and
    // the checks below would fail for a reason that has nothing to do with the settings.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::filesystem::path path = folder_ / "locked.ini";
    // Written and closed before the rights are taken away on the next line. Its value differs from
    // the default of 100, so the last check can tell whether it was read after all.
    std::ofstream(path) << "music_volume = 10\n";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Load(path.string(), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    // The system's own reason is passed on in the warning, so the player can tell a locked file
    // from other trouble.
    EXPECT_NE(warnings[0].find("Permission denied"), std::string::npos) << warnings[0];
    EXPECT_EQ(settings.MusicVolume, 100);
}

TEST_F(SettingsFile, AFileIsReadWithItsLineNumbers) {
    const std::filesystem::path path = folder_ / "settings.ini";
    std::ofstream(path) << "[sound]\r\nmusic_volume = 200\r\neffects_volume = 20\r\n";
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Load(path.string(), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(path.string() + ":2: music_volume: ", 0), 0u) << warnings[0];
    EXPECT_EQ(settings.EffectsVolume, 20);
}

TEST_F(SettingsFile, ThePathFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer from getenv may no longer be good after setenv changes
    // the variable.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    EXPECT_EQ(CSettings::DefaultPath(), (folder_ / "zentrova" / "settings.ini").string());
    // The XDG rules ask for absolute paths and have relative ones ignored, so the path must come
    // from elsewhere.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_NE(CSettings::DefaultPath().rfind("relative", 0), 0u);
    // The environment belongs to the whole process, so it is put back as it was. A variable that
    // wasn't set is removed again, since setting it to an empty text would not be the same state.
    old ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

} // namespace
