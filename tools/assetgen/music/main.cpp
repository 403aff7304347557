// assetgen_music <data dir> <review dir>: composes the five music tracks, renders them through
// FluidSynth with the General MIDI SoundFont, matches their loudness and writes them as Ogg Vorbis.
#include "Compositions.h"
#include "FluidRenderer.h"
#include "LoudnessMeter.h"
#include "Mastering.h"
#include "OggEncoder.h"
#include "ReviewImage.h"
#include "StereoSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double kTailSeconds = 6.0;  // long enough for the hall reverb to die away
constexpr double kTargetLufs = -16.0; // loud enough for a game, with room for the effects on top
constexpr double kCeilingDb = -1.5;   // under the -1 dBFS rule even after Vorbis's small overshoots
constexpr double kJingleFadeSeconds = 0.4;
constexpr float kVorbisQuality = 0.4f;

struct Track {
    std::string file;
    std::function<Score()> compose;
    StereoSound sound;
    double loudness = 0;
    double peak = 0;
    double bpm = 0;
};

StereoSound RenderTrack(const FluidRenderer& renderer, const Score& score) {
    const double seconds = score.Seconds(score.LengthBeats());
    if (!score.Loops()) {
        StereoSound sound = renderer.Render(score, seconds);
        Mastering::FadeOut(sound, kJingleFadeSeconds);
        return sound;
    }
    StereoSound sound = renderer.Render(score, seconds + kTailSeconds);
    Mastering::FoldTail(sound, static_cast<size_t>(std::lround(seconds * StereoSound::kRate)));
    return sound;
}

// Renders every track, two at a time: one synthesizer per thread, each from a fresh start.
void RenderAll(std::vector<Track>& tracks, const FluidRenderer& renderer) {
    std::vector<std::exception_ptr> failures(tracks.size());
    const auto work = [&](size_t first) {
        for (size_t i = first; i < tracks.size(); i += 2) {
            try {
                const Score score = tracks[i].compose();
                tracks[i].bpm = score.Bpm();
                tracks[i].sound = RenderTrack(renderer, score);
                const StereoSound& s = tracks[i].sound;
                tracks[i].loudness =
                    LoudnessMeter::Integrated(s.left.data(), s.right.data(), s.Frames(), s.kRate);
                tracks[i].peak = LoudnessMeter::PeakDb(s.left.data(), s.right.data(), s.Frames());
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    std::thread second(work, 1);
    work(0);
    second.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// One loudness for all: the target, or lower if some track's peaks would pass the ceiling there.
double CommonLoudness(const std::vector<Track>& tracks) {
    double target = kTargetLufs;
    for (const Track& track : tracks)
        target = std::min(target, track.loudness + (kCeilingDb - track.peak));
    return target;
}

int Run(const std::filesystem::path& dataDir, const std::filesystem::path& reviewDir) {
    if (!std::filesystem::exists(kSoundFont)) {
        std::fprintf(stderr,
                     "assetgen_music: the General MIDI SoundFont %s is missing; install the Debian package "
                     "fluid-soundfont-gm (scripts/deps) to build the music\n",
                     kSoundFont);
        return 1;
    }
    std::filesystem::create_directories(dataDir / "sound");
    std::filesystem::create_directories(reviewDir / "music");
    // The review sheets are a help, not a product: without sox (a package build) they are skipped.
    const bool sox = std::system("command -v sox >/dev/null 2>&1") == 0;
    if (!sox) std::fprintf(stderr, "assetgen_music: no sox, so no review sheets\n");
    std::vector<Track> tracks = {
        {"UniteInTheSky", ComposeUniteInTheSky, {}, 0, 0, 0},
        {"Encounter_loop", ComposeEncounter, {}, 0, 0, 0},
        {"battle-dark_loop", ComposeBattleDark, {}, 0, 0, 0},
        {"Ariadne-Battle_loop", ComposeAriadneBattle, {}, 0, 0, 0},
        {"gameover_bgm", ComposeGameOver, {}, 0, 0, 0},
    };
    RenderAll(tracks, FluidRenderer(kSoundFont));
    const double loudness = CommonLoudness(tracks);
    for (Track& track : tracks) {
        Mastering::ApplyGain(track.sound, loudness - track.loudness);
        const std::string ogg = (dataDir / "sound" / (track.file + ".ogg")).string();
        if (!OggEncoder::Write(ogg, {track.sound.left, track.sound.right}, StereoSound::kRate, kVorbisQuality,
                               track.file)) {
            std::fprintf(stderr, "assetgen_music: cannot write %s\n", ogg.c_str());
            return 1;
        }
        char caption[160];
        std::snprintf(caption, sizeof caption, "%s  %.1f s  %.0f BPM  %.1f LUFS  peak %.1f dBFS",
                      track.file.c_str(), track.sound.Seconds(), track.bpm, loudness,
                      track.peak + loudness - track.loudness);
        std::printf("assetgen_music: %s\n", caption);
        const std::string png = (reviewDir / "music" / (track.file + ".png")).string();
        if (sox && !ReviewImage::Write(png, ogg, track.sound, caption)) {
            std::fprintf(stderr, "assetgen_music: cannot draw the review sheet %s\n", png.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_music <data dir> <review dir>\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen_music: %s\n", error.what());
        return 1;
    }
}
