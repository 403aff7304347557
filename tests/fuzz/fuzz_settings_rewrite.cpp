// Feeds arbitrary bytes to the settings writer as the player's file: with one setting changed, the
// file reads back with that setting's new value, every other setting as it read before, and the
// same warnings as before, bad lines and all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/Settings.h"
#include "app/SettingsFile.h"

namespace {

const std::pair<const char*, const char*> kChanges[] = {
    {"music_volume", "60"}, {"fullscreen", "yes"}, {"window_scale", "fit"}, {"continues", "0"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto& [name, value] = kChanges[size % 4];
    const std::string rewritten = CSettingsFile::Rewrite(text, {{name, value}});
    CSettings before, after;
    std::vector<std::string> warningsBefore, warningsAfter;
    before.Parse(text, "s", &warningsBefore);
    after.Parse(rewritten, "s", &warningsAfter);
    if (after.ValueText(name) != value || warningsAfter != warningsBefore) {
        std::abort();
    }
    for (const std::string& other : CSettings::Names()) {
        if (other != name && after.ValueText(other) != before.ValueText(other)) {
            std::abort();
        }
    }
    return 0;
}
