// The player's settings, read from $XDG_CONFIG_HOME/zentrova/settings.ini (default
// ~/.config/zentrova/settings.ini). Without the file the game is exactly as it always was. Each
// line is "name = value"; blank lines, lines starting with # or ; and [section] lines are ignored.
//
//   fullscreen        ask | yes | no       ask: the start dialog asks (default)
//   window_scale      1 | 2 | fit          the window's size (default 1)
//   music_volume      0..100               (default 100)
//   effects_volume    0..100               (default 100)
//   gamepad_dead_zone 10..90               percent of a stick's travel before it counts (default 50)
//   key_left ... key_quit                  keyboard keys for a game key, by name, comma-separated
//   language          auto | en | ja       the texts' language; auto: the environment's (default)
//
// A malformed line gets one warning naming the file, the line and the default it falls back to.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

class CSettings {
public:
    enum class FullScreen { Ask, Yes, No };

    FullScreen StartFullScreen = FullScreen::Ask;
    int WindowScale = 1; // 1, 2, or 0 for "fit"
    int MusicVolume = 100;
    int EffectsVolume = 100;
    int GamepadDeadZone = 50;
    std::vector<kit::KeyBinding> KeyBindings; // only the keys the file binds
    std::string Language = "auto";            // "auto", "en" or "ja"

    static std::string DefaultPath();
    // A missing file leaves the defaults without a word; one that can't be read gives one warning.
    void Load(const std::string& path, std::vector<std::string>* warnings);
    // `name` is the file's name for the warnings.
    void Parse(const std::string& text, const std::string& name, std::vector<std::string>* warnings);
    void ApplyTo(kit::Config* config) const;

    struct KeySetting {
        const char* name; // in the file: "key_" + name
        kit::Key key;
    };
    static const std::vector<KeySetting>& KeySettings();

private:
    // False with what is wrong and the default used in *problem.
    bool Set(const std::string& name, const std::string& value, std::string* problem);
    bool SetKeys(kit::Key key, const std::string& value, std::string* problem);
};
