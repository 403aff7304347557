// Builds the game's sound effects into <data>/se and their spectrograms into <review>/sounds.
// Usage: assetgen_sounds <data dir> <review dir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EffectRecipes.h"

namespace {

bool HaveSox() {
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// The review sheet is a help, not a product: a missing sox only skips it.
void WriteSpectrogram(const std::filesystem::path& wav, const std::filesystem::path& png) {
    const std::string command = "sox '" + wav.string() + "' -n spectrogram -t '" + wav.filename().string() +
                                "' -o '" + png.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "assetgen_sounds: no spectrogram for %s\n", wav.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_sounds <data dir> <review dir>\n");
        return 2;
    }
    const std::filesystem::path seDir = std::filesystem::path(argv[1]) / "se";
    const std::filesystem::path reviewDir = std::filesystem::path(argv[2]) / "sounds";
    std::error_code error;
    std::filesystem::create_directories(seDir, error);
    std::filesystem::create_directories(reviewDir, error);
    const bool sox = HaveSox();
    for (const Effect& effect : MakeAllEffects()) {
        const std::filesystem::path wav = seDir / (effect.name + ".wav");
        if (!effect.take.WriteWav(wav.string())) {
            std::fprintf(stderr, "assetgen_sounds: cannot write %s\n", wav.c_str());
            return 1;
        }
        if (sox) WriteSpectrogram(wav, reviewDir / (effect.name + ".png"));
    }
    return 0;
}
