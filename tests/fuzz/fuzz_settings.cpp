// Feeds arbitrary bytes to the settings reader as settings.ini: every value that comes out is one
// the game can use, no keyboard key serves two game keys, each warning is a single short line
// naming the file, and the result reaches the kit's configuration.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/Settings.h"

namespace {

bool Usable(const CSettings& settings) {
    if (settings.WindowScale < 0 || settings.WindowScale > 2 || settings.MusicVolume < 0 ||
        settings.MusicVolume > 100 || settings.EffectsVolume < 0 || settings.EffectsVolume > 100 ||
        settings.GamepadDeadZone < 10 || settings.GamepadDeadZone > 90 ||
        (settings.Language != "auto" && settings.Language != "en" && settings.Language != "ja")) {
        return false;
    }
    for (const kit::KeyBinding& binding : settings.KeyBindings) {
        if (binding.names.empty()) {
            return false;
        }
        for (const std::string& name : binding.names) {
            if (!kit::KeyboardKeyKnown(name)) {
                return false;
            }
        }
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Each game key's keyboard keys are the file's or its default; no two share one, so quitting,
// whose default nothing can take, always has a key.
bool KeysApart(const CSettings& settings) {
    std::map<std::string, kit::Key> owner;
    for (const CSettings::KeySetting& setting : CSettings::KeySettings()) {
        std::vector<std::string> names = {kit::KeyName(setting.key)};
        for (const kit::KeyBinding& binding : settings.KeyBindings) {
            if (binding.key == setting.key) {
                names = binding.names;
            }
        }
        for (const std::string& name : names) {
            const auto [at, added] = owner.emplace(Lower(name), setting.key);
            if (!added && at->second != setting.key) {
                return false;
            }
        }
    }
    return true;
}

// A warning quotes at most 60 characters of what it complains of; a character is four bytes at most.
constexpr size_t kLongestWarning = 400;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Parse(std::string(reinterpret_cast<const char*>(data), size), "settings.ini", &warnings);
    for (const std::string& warning : warnings) {
        if (warning.rfind("settings.ini:", 0) != 0 || warning.find('\n') != std::string::npos ||
            warning.size() > kLongestWarning) {
            std::abort();
        }
    }
    if (!Usable(settings) || !KeysApart(settings)) {
        std::abort();
    }
    kit::Config config;
    settings.ApplyTo(&config);
    return 0;
}
