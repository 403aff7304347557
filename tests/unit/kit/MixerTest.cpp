// The mixer's voice rules (which voice a play takes, stop and resume, once and loop), its volume
// and pan, and its clipping, checked sample by sample on ramp sounds whose value tells the position;
// Advance, which must leave every voice where Mix would; holding, skipping, and states put back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Mixer.h"

namespace {

using kit::core::Mixer;

// A 44.1 kHz 16-bit WAV file of `channels` interleaved channels.
std::string WriteWav(const std::string& name, const std::vector<int16_t>& samples, int channels = 1) {
    const auto path = (std::filesystem::path(testing::TempDir()) / name).string();
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes(44 + dataBytes);
    size_t at = 0;
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(&bytes[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // integer PCM
    put(static_cast<uint32_t>(channels), 2);
    put(44100, 4);
    put(44100 * 2 * static_cast<uint32_t>(channels), 4);
    put(2 * static_cast<uint32_t>(channels), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : samples)
        put(static_cast<uint16_t>(s), 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Sample i holds the value i, so a mixed sample names the position of the voice that made it.
std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    return samples;
}

class MixerTest : public testing::Test {
protected:
    int LoadRamp(int frames, int voices) { return mixer.Load(WriteWav("ramp.wav", Ramp(frames)), voices); }

    // Mixes `frames` frames and returns them interleaved.
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, -1);
        mixer.Mix(out.data(), frames);
        return out;
    }
    int16_t NextLeft() { return Mix(1)[0]; }

    Mixer mixer;
};

TEST_F(MixerTest, FourthPlayOfThreeVoiceSoundRestartsTheOldestVoice) {
    const int sound = LoadRamp(1000, 3);
    ASSERT_GE(sound, 0);
    for (int i = 0; i < 3; ++i) {
        mixer.Play(sound, false, true);
        Mix(10);
    }
    // Voices now stand at 30, 20 and 10; the fourth play sends the first one back to 0.
    mixer.Play(sound, false, true);
    EXPECT_EQ(NextLeft(), 0 + 20 + 10);
}

TEST_F(MixerTest, PlayTakesAnIdleVoiceBeforeCuttingOne) {
    const int sound = LoadRamp(1000, 2);
    mixer.Play(sound, false, true);
    Mix(50);
    mixer.Play(sound, false, true);
    EXPECT_EQ(NextLeft(), 50 + 0);
}

TEST_F(MixerTest, StopKeepsThePositionAndResumeContinuesThere) {
    const int sound = LoadRamp(1000, 3);
    mixer.Play(sound, true, true);
    Mix(100);
    mixer.Stop(sound);
    EXPECT_EQ(mixer.Playing(sound), 0);
    EXPECT_EQ(Mix(50), std::vector<int16_t>(100, 0));

    mixer.Play(sound, true, false);
    EXPECT_EQ(mixer.Playing(sound), 1);
    EXPECT_EQ(NextLeft(), 100);
    EXPECT_EQ(NextLeft(), 101);
}

TEST_F(MixerTest, ResumeAfterARestartedVoiceStopsPicksUpTheLatest) {
    const int sound = LoadRamp(1000, 3);
    mixer.Play(sound, false, true);
    Mix(10);
    mixer.Stop(sound);
    mixer.Play(sound, false, true);
    Mix(40);
    mixer.Stop(sound);
    mixer.Play(sound, false, false);
    EXPECT_EQ(NextLeft(), 40);
}

TEST_F(MixerTest, PlayFromStartAfterStopBeginsAtZero) {
    const int sound = LoadRamp(1000, 1);
    mixer.Play(sound, false, true);
    Mix(100);
    mixer.Stop(sound);
    mixer.Play(sound, false, true);
    EXPECT_EQ(NextLeft(), 0);
}

TEST_F(MixerTest, ResumeWithNothingStoppedStartsFromTheBeginning) {
    const int sound = LoadRamp(100, 1);
    mixer.Play(sound, false, false);
    EXPECT_EQ(NextLeft(), 0);
    Mix(200); // runs to its end
    mixer.Play(sound, false, false);
    EXPECT_EQ(NextLeft(), 0);
}

TEST_F(MixerTest, StopSilencesEveryVoice) {
    const int sound = LoadRamp(1000, 3);
    for (int i = 0; i < 3; ++i)
        mixer.Play(sound, true, true);
    Mix(5);
    mixer.Stop(sound);
    EXPECT_EQ(mixer.Playing(sound), 0);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
}

TEST_F(MixerTest, OnceSoundEndsAtItsLastSample) {
    const int sound = LoadRamp(100, 1);
    mixer.Play(sound, false, true);
    const std::vector<int16_t> first = Mix(99);
    EXPECT_EQ(first[2 * 98], 98);
    EXPECT_EQ(mixer.Playing(sound), 1);
    EXPECT_EQ(NextLeft(), 99);
    EXPECT_EQ(mixer.Playing(sound), 0);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
}

TEST_F(MixerTest, LoopWrapsWithoutAGapOrARepeat) {
    const int sound = LoadRamp(100, 1);
    mixer.Play(sound, true, true);
    const std::vector<int16_t> out = Mix(1000); // spans several internal chunks
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[2 * static_cast<size_t>(i)], i % 100) << "frame " << i;
        ASSERT_EQ(out[2 * static_cast<size_t>(i) + 1], i % 100) << "frame " << i;
    }
    EXPECT_EQ(mixer.Playing(sound), 1);
}

// Effects are mono and kept so; a sound whose sides differ keeps both, each on its own side.
TEST_F(MixerTest, StereoSoundsKeepTheirSidesAndMonoOnesFeedBoth) {
    std::vector<int16_t> stereo;
    for (int16_t i = 0; i < 300; ++i) {
        stereo.push_back(i);
        stereo.push_back(static_cast<int16_t>(1000 + i));
    }
    const int sides = mixer.Load(WriteWav("sides.wav", stereo, 2), 1);
    const int same = mixer.Load(WriteWav("same.wav", std::vector<int16_t>(600, 7), 2), 1);
    ASSERT_GE(sides, 0);
    ASSERT_GE(same, 0);
    mixer.Play(sides, false, true);
    std::vector<int16_t> out = Mix(400);
    for (size_t i = 0; i < 300; ++i) {
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(i)) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], static_cast<int16_t>(1000 + i)) << "frame " << i;
    }
    EXPECT_EQ(out[2 * 300], 0) << "ends after its 300 frames";
    mixer.Play(same, false, true);
    out = Mix(400);
    EXPECT_EQ(out[2 * 299], 7);
    EXPECT_EQ(out[2 * 299 + 1], 7);
    EXPECT_EQ(out[2 * 300], 0) << "a mono-kept sound still lasts its 300 frames";
}

struct PanCase {
    int pan;
    int16_t left, right;
};

TEST_F(MixerTest, PanAttenuatesTheFarSide) {
    const int sound = mixer.Load(WriteWav("dc.wav", std::vector<int16_t>(100, 10000)), 1);
    for (const PanCase& c : {PanCase{-255, 10000, 0}, PanCase{255, 0, 10000}, PanCase{0, 10000, 10000},
                             PanCase{-1000, 10000, 0}}) {
        mixer.SetPan(sound, c.pan);
        mixer.Play(sound, false, true);
        const std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left) << "pan " << c.pan;
        EXPECT_EQ(out[1], c.right) << "pan " << c.pan;
        mixer.Stop(sound);
    }
}

TEST_F(MixerTest, VolumeFollowsASquareLawAndAppliesToPlayingVoices) {
    const int sound = mixer.Load(WriteWav("dc.wav", std::vector<int16_t>(1000, 20000)), 1);
    mixer.Play(sound, true, true);
    EXPECT_EQ(NextLeft(), 20000);
    mixer.SetVolume(sound, 0);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
    mixer.SetVolume(sound, 128);
    EXPECT_NEAR(NextLeft(), 20000 * (128.0 / 255) * (128.0 / 255), 1);
    mixer.SetVolume(sound, 255);
    EXPECT_EQ(NextLeft(), 20000);
}

// The player's music and effects volumes multiply a sound's own on the same square law: a track at
// music volume 50 plays at a quarter of its level, effects untouched, and a sound moved between the
// groups takes the other's volume at once.
TEST_F(MixerTest, GroupVolumesScaleTheirOwnSoundsOnly) {
    const int track = mixer.Load(WriteWav("track.wav", std::vector<int16_t>(1000, 20000)), 1);
    const int effect = mixer.Load(WriteWav("effect.wav", std::vector<int16_t>(1000, 10000)), 1);
    mixer.SetGroup(track, 1);
    mixer.SetGroupVolume(1, 50);
    mixer.SetVolume(track, 255);
    mixer.Play(track, true, true);
    EXPECT_NEAR(NextLeft(), 20000 * 0.25, 1);
    mixer.Play(effect, true, true);
    EXPECT_NEAR(NextLeft(), 20000 * 0.25 + 10000, 1);
    mixer.SetGroupVolume(0, 0);
    mixer.SetGroup(track, 0);
    EXPECT_EQ(NextLeft(), 0);
    mixer.SetGroupVolume(0, 100);
    mixer.SetGroup(track, 7); // no such group: nothing changes
    EXPECT_EQ(NextLeft(), 30000);
}

TEST_F(MixerTest, LoudSumsClipInsteadOfWrapping) {
    const int sound = mixer.Load(WriteWav("loud.wav", std::vector<int16_t>(100, 30000)), 2);
    mixer.Play(sound, false, true);
    mixer.Play(sound, false, true);
    EXPECT_EQ(NextLeft(), 32767);
}

// Plays of one sound started between two mixes would add up sample for sample into one sound as
// many times as loud: they join one voice, as loud as that many unrelated copies (twice for four),
// and use up no voices. A play once the mix has moved on takes a voice of its own.
TEST_F(MixerTest, PlaysStartedTogetherJoinOneVoiceAsLoudAsUnrelatedCopies) {
    const int sound = LoadRamp(1000, 2);
    for (int i = 0; i < 4; ++i)
        mixer.Play(sound, false, true);
    const std::vector<int16_t> together = Mix(10);
    EXPECT_EQ(together[2 * 9], 2 * 9);
    EXPECT_EQ(together[2 * 9 + 1], 2 * 9);
    mixer.Play(sound, false, true);
    EXPECT_EQ(NextLeft(), 2 * 10 + 0) << "the later play adds a voice from its start";
    mixer.Play(sound, false, true); // both voices busy: the oldest, the joined one, starts again
    EXPECT_EQ(NextLeft(), 0 + 1);
}

TEST_F(MixerTest, BadHandlesAndFilesAreHarmless) {
    EXPECT_EQ(mixer.Load(testing::TempDir() + "/no-such-file.wav", 3), -1);
    const int sound = LoadRamp(100, 0); // fewer than one voice still gets one
    ASSERT_GE(sound, 0);
    mixer.Delete(sound);
    for (int handle : {-1, sound, 12345}) {
        mixer.SetVolume(handle, 100);
        mixer.SetPan(handle, 100);
        mixer.Play(handle, true, true);
        mixer.Stop(handle);
        EXPECT_EQ(mixer.Playing(handle), 0);
        EXPECT_EQ(mixer.Path(handle), "");
        EXPECT_FALSE(mixer.Valid(handle));
    }
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
}

// A held mixer is silent and its voices stand still, whatever the device or the clock asks; Skip
// moves them on regardless, and letting go goes on from where they stand.
TEST_F(MixerTest, HeldVoicesStandStillAndOnlySkipMovesThem) {
    const int sound = LoadRamp(1000, 2);
    mixer.Play(sound, true, true);
    Mix(100);
    mixer.Hold(true);
    EXPECT_EQ(Mix(50), std::vector<int16_t>(100, 0));
    mixer.Advance(300);
    mixer.Skip(200);
    mixer.Play(sound, false, true); // a play while held starts a voice that waits as well
    mixer.Skip(5);
    mixer.Hold(false);
    EXPECT_EQ(NextLeft(), 305 + 5);
    EXPECT_EQ(NextLeft(), 306 + 6);
}

// A state put back brings every voice, volume, pan and the voice a resume would pick, so what the
// mixer does next is what it did the first time from there.
TEST_F(MixerTest, ARestoredStateGoesOnAsTheSavedMomentDid) {
    const int sound = LoadRamp(1000, 3);
    const int other = mixer.Load(WriteWav("other.wav", Ramp(500)), 1);
    mixer.SetVolume(sound, 200);
    mixer.Play(sound, false, true);
    Mix(30);
    mixer.Play(sound, false, true);
    Mix(20);
    mixer.Stop(other);
    mixer.SetPan(other, -100);
    mixer.Play(other, true, true);
    Mix(10);
    const Mixer::SoundState saved = mixer.SaveState();
    auto goOn = [&] {
        std::vector<int16_t> heard = Mix(40);
        mixer.Play(sound, false, true); // the third voice: idle until now
        mixer.Play(sound, false, true); // every voice plays: the oldest starts again
        mixer.Stop(sound);
        mixer.Play(sound, false, false); // resumes the latest-started
        const std::vector<int16_t> more = Mix(25);
        heard.insert(heard.end(), more.begin(), more.end());
        return heard;
    };
    const std::vector<int16_t> first = goOn();
    mixer.SetVolume(sound, 10);
    mixer.SetPan(other, 255);
    mixer.Stop(other);
    Mix(400);
    mixer.RestoreState(saved);
    EXPECT_EQ(mixer.Playing(other), 1);
    EXPECT_EQ(goOn(), first);
}

// Two mixers take the same plays and stops; one mixes, the other advances. After every step both
// report the same sounds playing, and a one-frame mix shows their voices at the same positions: a
// ramp's left (or right) sample is the sum of its voices' positions.
TEST(MixerAdvanceTest, VoicesEndAndWrapJustAsMixMovesThem) {
    const std::string oncePath = WriteWav("advance-once.wav", Ramp(1000));
    const std::string loopPath = WriteWav("advance-loop.wav", Ramp(300));
    const std::string oggPath = (std::filesystem::path(ZENTROVA_SOUND_SEEDS_DIR) / "sweep.ogg").string();
    Mixer mixing, advancing;
    for (Mixer* mixer : {&mixing, &advancing}) {
        ASSERT_EQ(mixer->Load(oncePath, 3), 0);
        ASSERT_EQ(mixer->Load(loopPath, 2), 1);
        ASSERT_EQ(mixer->Load(oggPath, 2), 2);
        mixer->SetPan(0, -255);
        mixer->SetPan(1, 255);
        mixer->SetVolume(2, 0); // heard only through Playing
    }
    const int steps[] = {0, 1, 99, 256, 300, 741, 1000, 4321, 70000};
    std::minstd_rand random(7);
    for (int step = 0; step < 400; ++step) {
        const int sound = static_cast<int>(random() % 3);
        const unsigned action = random() % 4;
        const bool loop = sound == 1 || (sound == 2 && random() % 2 == 0);
        const int frames = steps[random() % std::size(steps)];
        for (Mixer* mixer : {&mixing, &advancing}) {
            if (action == 3) {
                mixer->Stop(sound);
            } else {
                mixer->Play(sound, loop, action != 2);
            }
        }
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        mixing.Mix(out.data(), frames);
        advancing.Advance(frames);
        for (int s = 0; s < 3; ++s)
            ASSERT_EQ(mixing.Playing(s), advancing.Playing(s)) << "step " << step << ", sound " << s;
        std::vector<int16_t> mixed(2), advanced(2);
        mixing.Mix(mixed.data(), 1);
        advancing.Mix(advanced.data(), 1);
        ASSERT_EQ(mixed, advanced) << "step " << step;
    }
}

} // namespace
