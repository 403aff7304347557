// Ogg sounds in the mixer: each voice decodes a little at a time, and what it plays must be the whole
// decode of the file, sample for sample, through stops, resumes, loop wraps and seeks. Checked on an
// 8 kHz mono file, which is resampled as it plays, and on a 44.1 kHz stereo one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Mixer.h"

namespace {

using kit::core::Mixer;
using kit::core::Pcm;

std::string SeedPath(const std::string& name) {
    return (std::filesystem::path(ZENTROVA_SOUND_SEEDS_DIR) / name).string();
}

Pcm DecodeWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Pcm pcm;
    kit::core::DecodeOggMemory(bytes.data(), bytes.size(), pcm);
    return pcm;
}

class MixerOggTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        whole = DecodeWhole(SeedPath(GetParam()));
        ASSERT_FALSE(whole.samples.empty());
        length = whole.samples.size() / 2;
        sound = mixer.Load(SeedPath(GetParam()), 2);
        ASSERT_GE(sound, 0);
    }

    // Mixes in uneven steps, so reads start and end inside the mixer's chunks.
    std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(2 * frames, -1);
        for (size_t done = 0; done < frames;) {
            const size_t step = std::min<size_t>(frames - done, 1000);
            mixer.Mix(out.data() + 2 * done, static_cast<int>(step));
            done += step;
        }
        return out;
    }

    // `out` must be the whole decode from frame `from` on, wrapping at the end as a loop does.
    void ExpectWholeFrom(const std::vector<int16_t>& out, size_t from) const {
        for (size_t i = 0; i < out.size() / 2; ++i) {
            const size_t frame = (from + i) % length;
            ASSERT_EQ(out[2 * i], whole.samples[2 * frame]) << "frame " << from + i;
            ASSERT_EQ(out[2 * i + 1], whole.samples[2 * frame + 1]) << "frame " << from + i;
        }
    }

    Mixer mixer;
    Pcm whole;
    size_t length = 0;
    int sound = -1;
};

TEST_P(MixerOggTest, OncePlaysTheWholeDecodeThenFallsSilent) {
    mixer.Play(sound, false, true);
    const std::vector<int16_t> out = Mix(length);
    ExpectWholeFrom(out, 0);
    EXPECT_EQ(mixer.Playing(sound), 0);
    EXPECT_EQ(Mix(300), std::vector<int16_t>(600, 0));
}

TEST_P(MixerOggTest, StopAndResumeGoOnWhereTheVoiceStopped) {
    const size_t stopAt = length / 3 + 7;
    mixer.Play(sound, false, true);
    ExpectWholeFrom(Mix(stopAt), 0);
    mixer.Stop(sound);
    EXPECT_EQ(Mix(500), std::vector<int16_t>(1000, 0));
    mixer.Play(sound, false, false);
    ExpectWholeFrom(Mix(length - stopAt), stopAt);
    EXPECT_EQ(mixer.Playing(sound), 0);

    mixer.Play(sound, false, false); // nothing left to resume: from the start again
    ExpectWholeFrom(Mix(200), 0);
    mixer.Play(sound, false, true); // a second voice, also from the start, adds the same samples
    const std::vector<int16_t> doubled = Mix(1);
    EXPECT_NEAR(doubled[0], whole.samples[400] + whole.samples[0], 1);
}

TEST_P(MixerOggTest, LoopRunsFromTheLastSampleIntoTheFirst) {
    mixer.Play(sound, true, true);
    ExpectWholeFrom(Mix(2 * length + 1234), 0);
    EXPECT_EQ(mixer.Playing(sound), 1);
}

TEST_P(MixerOggTest, MixAfterAdvanceSeeksToWhereTheVoiceNowIs) {
    mixer.Play(sound, true, true);
    size_t position = 0;
    for (size_t skip : {size_t{0}, length / 2 + 3, length + 17, size_t{1}}) {
        mixer.Advance(static_cast<int>(skip));
        position = (position + skip) % length;
        ExpectWholeFrom(Mix(700), position);
        position = (position + 700) % length;
    }
}

// A track taken back to a saved moment, stopped meanwhile or not, plays on from that moment; a
// skip while held lands where the same time played would have.
TEST_P(MixerOggTest, ARestoredOrSkippedTrackPlaysOnFromItsPlace) {
    mixer.Play(sound, true, true);
    const size_t savedAt = length / 2 + 11;
    Mix(savedAt);
    const Mixer::SoundState saved = mixer.SaveState();
    Mix(900);
    mixer.Stop(sound);
    mixer.RestoreState(saved);
    ExpectWholeFrom(Mix(700), savedAt);
    mixer.Hold(true);
    mixer.Skip(static_cast<int>(length) - 5);
    EXPECT_EQ(Mix(100), std::vector<int16_t>(200, 0));
    mixer.Hold(false);
    ExpectWholeFrom(Mix(700), (savedAt + 700 + length - 5) % length);
}

INSTANTIATE_TEST_SUITE_P(Files, MixerOggTest, testing::Values("tiny.ogg", "sweep.ogg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// An Ogg sound's file is read again whenever a voice starts: one that has gone, or has been
// replaced by another format since it was loaded, leaves the sound silent instead of playing as
// something else; once the file is back, the sound plays whole again.
TEST(MixerOggFileTest, AFileGoneOrChangedSinceLoadingStaysSilent) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zentrova-mixer-ogg-file";
    std::filesystem::create_directories(dir);
    const std::filesystem::path track = dir / "track.ogg";
    std::filesystem::copy_file(SeedPath("tiny.ogg"), track,
                               std::filesystem::copy_options::overwrite_existing);
    Mixer mixer;
    const int sound = mixer.Load(track.string(), 1);
    ASSERT_GE(sound, 0);
    const struct {
        const char* what;
        const char* replacement; // nullptr: the file is removed
        bool plays;
    } steps[] = {
        {"removed", nullptr, false}, {"another format", "sweep.ogg", false}, {"back", "tiny.ogg", true}};
    for (const auto& step : steps) {
        std::filesystem::remove(track);
        if (step.replacement != nullptr) std::filesystem::copy_file(SeedPath(step.replacement), track);
        mixer.Play(sound, false, true);
        EXPECT_EQ(mixer.Playing(sound), step.plays ? 1 : 0) << step.what;
        std::vector<int16_t> out(2 * 400, -1);
        mixer.Mix(out.data(), 400);
        const bool silent = std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; });
        EXPECT_EQ(silent, !step.plays) << step.what;
        mixer.Stop(sound);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
