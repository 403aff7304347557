// The player's settings, read from $XDG_CONFIG_HOME/zentrova/settings.ini (default
// ~/.config/zentrova/settings.ini). Without the file the game is exactly as it always was. Each
// line is "name = value"; blank lines, lines starting with # or ; and [section] lines are ignored.
//
//   fullscreen        ask | yes | no       ask: the start dialog asks (default)
//   window_scale      1 | 2 | fit          the window's size (default 1)
//   music_volume      0..100               (default 100)
//   effects_volume    0..100               (default 100)
//   gamepad_dead_zone 10..90               percent of a stick's travel before it counts (default 50)
//   continues         0..9                 continues a game allows (default 3; 0: none)
//   key_left ... key_quit                  keyboard keys for a game key, by name, comma-separated
//   effects           auto | full | light  how the effects are drawn; auto: light on a software
//                                          renderer, full otherwise (default auto)
//   language          auto | en | ja       the texts' language; auto: the environment's (default)
//
// A malformed line gets one warning naming the file, the line and the default it falls back to. A
// keyboard key bound to two game keys is one warning naming both, and one of them keeps its default.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/EffectsLook.h"
#include "kit/kit.h"

class CSettings {
public:
    enum class FullScreen { Ask, Yes, No };

    FullScreen StartFullScreen = FullScreen::Ask;
    int WindowScale = 1; // 1, 2, or 0 for "fit"
    int MusicVolume = 100;
    int EffectsVolume = 100;
    int GamepadDeadZone = 50;
    CEffectsLook::Setting Effects = CEffectsLook::Setting::Auto;
    int Continues = 3;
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

    // For writing the file back: every setting's name, in the order above, and the value it has
    // now as the file spells it ("yes", "fit", "60", "Space, Z").
    static std::vector<std::string> Names();
    std::string ValueText(const std::string& name) const;
    // The keyboard keys a game key has now: the file's, else its default.
    std::vector<std::string> KeysOf(kit::Key key) const;
    // The game key's keys from now on; its default alone drops the binding.
    void BindKeys(kit::Key key, const std::vector<std::string>& names);

private:
    // False with what is wrong and the default used in *problem.
    bool Set(const std::string& name, const std::string& value, std::string* problem);
    bool SetKeys(kit::Key key, const std::string& value, std::string* problem);
    void Unbind(kit::Key key);
    std::optional<std::string> SharedKey(kit::Key a, kit::Key b) const;
    // Each problem is (line, what).
    void SettleSharedKeys(std::vector<std::pair<int, std::string>>* problems);

    int lineNo_ = 0;                      // the line being read
    std::map<kit::Key, int> bindingLine_; // the line that bound each key the file binds
};
