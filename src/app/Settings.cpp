// Reading the settings file: every line on its own, so one bad line costs only itself.
#include "app/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/Language.h"
#include "app/UserFolders.h"

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ParseWhole(const std::string& text, int lo, int hi, int* out) {
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit)) {
        return false;
    }
    const int value = std::stoi(text);
    if (value < lo || value > hi) {
        return false;
    }
    *out = value;
    return true;
}

bool ParseVolume(const std::string& value, int* out, std::string* problem) {
    if (ParseWhole(value, 0, 100, out)) {
        return true;
    }
    *out = 100;
    *problem = Tr("a whole number from 0 to 100 is needed; using 100");
    return false;
}

std::vector<std::string> SplitCommas(const std::string& value) {
    std::vector<std::string> parts;
    std::istringstream in(value);
    for (std::string part; std::getline(in, part, ',');) {
        parts.push_back(Trim(part));
    }
    return parts;
}

} // namespace

const std::vector<CSettings::KeySetting>& CSettings::KeySettings() {
    static const std::vector<KeySetting> keys = {
        {"left", kit::Key::Left},    {"right", kit::Key::Right},   {"up", kit::Key::Up},
        {"down", kit::Key::Down},    {"fire", kit::Key::Z},        {"lock_on", kit::Key::X},
        {"companions", kit::Key::C}, {"toward", kit::Key::A},      {"away", kit::Key::B},
        {"pause", kit::Key::P},      {"frame_rate", kit::Key::F5}, {"quit", kit::Key::Escape},
    };
    return keys;
}

std::string CSettings::DefaultPath() {
    const std::string folder = CUserFolders::Config();
    return folder.empty() ? std::string() : folder + "/settings.ini";
}

void CSettings::Load(const std::string& path, std::vector<std::string>* warnings) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return;
    }
    errno = std::filesystem::is_directory(path, error) ? EISDIR : 0;
    std::ifstream in;
    if (errno == 0) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        warnings->push_back(
            path + ": " +
            Tr("cannot be read (%s); using the default settings", {std::strerror(errno ? errno : EIO)}));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str(), path, warnings);
}

void CSettings::Parse(const std::string& text, const std::string& name, std::vector<std::string>* warnings) {
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || (line[0] == '[' && line.back() == ']')) {
            continue;
        }
        const size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string::npos) {
            problem = Tr("not a setting (expected \"name = value\"); ignored");
        } else if (!Set(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), &problem)) {
            problem = Trim(line.substr(0, equals)) + ": " + problem;
        }
        if (!problem.empty()) {
            warnings->push_back(name + ":" + std::to_string(lineNo) + ": " + problem);
        }
    }
}

// A bad value puts the setting back to its default, which the warning names.
bool CSettings::Set(const std::string& name, const std::string& value, std::string* problem) {
    const std::string word = Lower(value);
    if (name == "fullscreen") {
        if (word == "ask" || word == "yes" || word == "no") {
            StartFullScreen =
                word == "ask" ? FullScreen::Ask : (word == "yes" ? FullScreen::Yes : FullScreen::No);
            return true;
        }
        StartFullScreen = FullScreen::Ask;
        *problem = Tr("ask, yes or no is needed; using ask");
        return false;
    }
    if (name == "window_scale") {
        if (word == "1" || word == "2" || word == "fit") {
            WindowScale = word == "fit" ? 0 : word[0] - '0';
            return true;
        }
        WindowScale = 1;
        *problem = Tr("1, 2 or fit is needed; using 1");
        return false;
    }
    if (name == "music_volume") {
        return ParseVolume(value, &MusicVolume, problem);
    }
    if (name == "effects_volume") {
        return ParseVolume(value, &EffectsVolume, problem);
    }
    if (name == "gamepad_dead_zone") {
        if (ParseWhole(value, 10, 90, &GamepadDeadZone)) {
            return true;
        }
        GamepadDeadZone = 50;
        *problem = Tr("a whole number from 10 to 90 is needed; using 50");
        return false;
    }
    if (name == "language") {
        if (word == "auto" || word == "en" || word == "ja") {
            Language = word;
            return true;
        }
        Language = "auto";
        *problem = Tr("auto, en or ja is needed; using auto");
        return false;
    }
    for (const KeySetting& key : KeySettings()) {
        if (name == std::string("key_") + key.name) {
            return SetKeys(key.key, value, problem);
        }
    }
    *problem = Tr("unknown setting; ignored");
    return false;
}

// A bad binding leaves the key on its default key, whatever an earlier line bound it to.
bool CSettings::SetKeys(kit::Key key, const std::string& value, std::string* problem) {
    KeyBindings.erase(std::remove_if(KeyBindings.begin(), KeyBindings.end(),
                                     [key](const kit::KeyBinding& b) { return b.key == key; }),
                      KeyBindings.end());
    kit::KeyBinding binding{key, SplitCommas(value)};
    if (binding.names.empty()) {
        *problem = Tr("a key name is needed; using %s", {kit::KeyName(key)});
        return false;
    }
    for (const std::string& keyName : binding.names) {
        if (!kit::KeyboardKeyKnown(keyName)) {
            *problem = Tr("no keyboard key is called \"%s\"; using %s", {keyName, kit::KeyName(key)});
            return false;
        }
    }
    KeyBindings.push_back(binding);
    return true;
}

void CSettings::ApplyTo(kit::Config* config) const {
    config->windowScale = WindowScale;
    config->musicVolume = MusicVolume;
    config->effectsVolume = EffectsVolume;
    config->gamepadDeadZone = GamepadDeadZone;
    config->keyBindings = KeyBindings;
}
