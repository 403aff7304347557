// Feeds arbitrary bytes to the settings reader as settings.ini: every value that comes out is one
// the game can use, each warning is a single line naming the file, and the result reaches the
// kit's configuration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Parse(std::string(reinterpret_cast<const char*>(data), size), "settings.ini", &warnings);
    for (const std::string& warning : warnings) {
        if (warning.rfind("settings.ini:", 0) != 0 || warning.find('\n') != std::string::npos) {
            std::abort();
        }
    }
    if (!Usable(settings)) {
        std::abort();
    }
    kit::Config config;
    settings.ApplyTo(&config);
    return 0;
}
