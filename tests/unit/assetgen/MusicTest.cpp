// The generated music: every track decodes as 44.1 kHz stereo of its length, the loops join without
// a click or a gap, the tracks sit within two loudness units of each other and none reaches -1 dBFS.
#include "LoudnessMeter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct Track {
    std::vector<float> left;
    std::vector<float> right;
    int rate = 0;
    int channels = 0;
    double Seconds() const { return rate > 0 ? static_cast<double>(left.size()) / rate : 0.0; }
};

struct TrackCase {
    const char* file;
    bool loops;
    double minSeconds;
    double maxSeconds;
};

const TrackCase kTracks[] = {
    {"UniteInTheSky", true, 120.0, 240.0},   {"Encounter_loop", true, 20.0, 120.0},
    {"battle-dark_loop", true, 20.0, 120.0}, {"Ariadne-Battle_loop", true, 20.0, 120.0},
    {"gameover_bgm", false, 8.0, 10.0},
};

// Decodes with libvorbisfile straight to floats; an empty track when the file is missing or bad.
Track Decode(const std::string& path) {
    Track track;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return track;
    const vorbis_info* info = ov_info(&file, -1);
    track.rate = static_cast<int>(info->rate);
    track.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames <= 0) break;
        track.left.insert(track.left.end(), pcm[0], pcm[0] + frames);
        track.right.insert(track.right.end(), pcm[track.channels > 1 ? 1 : 0],
                           pcm[track.channels > 1 ? 1 : 0] + frames);
    }
    ov_clear(&file);
    return track;
}

// Each file is decoded once for all the tests that read it.
const Track& Load(const std::string& name) {
    static std::map<std::string, Track> tracks;
    auto found = tracks.find(name);
    if (found == tracks.end())
        found =
            tracks.emplace(name, Decode(std::string(ZENTROVA_DATA_DIR) + "/sound/" + name + ".ogg")).first;
    return found->second;
}

double Loudness(const Track& track) {
    return LoudnessMeter::Integrated(track.left.data(), track.right.data(), track.left.size(), track.rate);
}

double RmsDb(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-20);
}

class MusicTrackTest : public testing::TestWithParam<TrackCase> {};

TEST_P(MusicTrackTest, DecodesAsStereoAtTheMixRateWithinItsLength) {
    const Track& track = Load(GetParam().file);
    ASSERT_FALSE(track.left.empty()) << GetParam().file << " is missing or does not decode";
    EXPECT_EQ(track.rate, 44100);
    EXPECT_EQ(track.channels, 2);
    EXPECT_GE(track.Seconds(), GetParam().minSeconds);
    EXPECT_LE(track.Seconds(), GetParam().maxSeconds);
}

TEST_P(MusicTrackTest, PeaksStayBelowMinusOneDecibelFullScale) {
    const Track& track = Load(GetParam().file);
    ASSERT_FALSE(track.left.empty());
    EXPECT_LE(LoudnessMeter::PeakDb(track.left.data(), track.right.data(), track.left.size()), -1.0);
}

// Played as a loop, the last sample runs into the first: that step must look like any other step
// nearby (a click is the largest step around it), and the music must not drop out on either side.
TEST_P(MusicTrackTest, LoopJoinsWithoutAClickOrAGap) {
    if (!GetParam().loops) GTEST_SKIP() << "played once";
    const Track& track = Load(GetParam().file);
    ASSERT_GT(track.left.size(), 44100u);
    const size_t last = track.left.size() - 1;
    const size_t window = 441; // 10 ms
    for (const std::vector<float>* side : {&track.left, &track.right}) {
        const std::vector<float>& s = *side;
        float largestNearbyStep = 0;
        for (size_t i = last - window; i < last; ++i)
            largestNearbyStep = std::max(largestNearbyStep, std::abs(s[i + 1] - s[i]));
        for (size_t i = 0; i < window; ++i)
            largestNearbyStep = std::max(largestNearbyStep, std::abs(s[i + 1] - s[i]));
        EXPECT_LE(std::abs(s[0] - s[last]), largestNearbyStep) << GetParam().file;

        const double before = RmsDb(s, track.left.size() - 5 * window, 5 * window);
        const double after = RmsDb(s, 0, 5 * window);
        EXPECT_GT(before, -50.0) << GetParam().file << " falls silent before the seam";
        EXPECT_GT(after, -50.0) << GetParam().file << " starts from silence after the seam";
        EXPECT_LT(std::abs(before - after), 12.0) << GetParam().file << " jumps in level at the seam";
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTrackTest, testing::ValuesIn(kTracks),
                         [](const testing::TestParamInfo<TrackCase>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(MusicTest, TracksSitWithinTwoLoudnessUnitsOfEachOther) {
    double quietest = 0, loudest = -200;
    for (const TrackCase& track : kTracks) {
        const Track& decoded = Load(track.file);
        ASSERT_FALSE(decoded.left.empty()) << track.file;
        const double loudness = Loudness(decoded);
        EXPECT_GT(loudness, -30.0) << track.file << " is far too quiet for game music";
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
    }
    EXPECT_LE(loudest - quietest, 2.0);
}

} // namespace
