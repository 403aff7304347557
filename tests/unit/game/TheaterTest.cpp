// The replay theater on the headless kit, against the same recording watched straight through: a
// seek lands on the frame's world, trace line and sound (the music's place included), forward and
// back, across the boss and the rescue, to the last frame; frame steps go back and forth; each speed
// plays its number of frames a pass; a recording without marks gets them; a drifted one stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/Autopilot.h"
#include "app/MarkWatch.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/Theater.h"
#include "app/TraceWriter.h"
#include "app/WorldHash.h"
#include "app/WorldStart.h"
#include "core/Mixer.h"
#include "flow/Title.h"

namespace {

constexpr int kFrames = 30000; // the autopilot's first game: three mid-bosses, the boss, the rescue
constexpr unsigned kSeed = 2;

// One frame of the world as a test compares it: its hash, its trace line, every voice of the mixer
// (which sound plays, where, looped or not) and every draw of its picture, one line each.
struct Moment {
    uint64_t hash = 0;
    std::string trace;
    std::string sound;
    std::vector<std::string> draws;
};

std::vector<std::string> DrawsOf(const kit::FrameLog& log) {
    std::vector<std::string> lines;
    for (const kit::DrawRecord& d : log.draws) {
        char line[512];
        std::snprintf(
            line, sizeof line,
            "%d h%d t%d b%d/%d %d%d%d c%x/%x %g,%g,%g,%g s%g a%g %g,%g,%g %g,%g,%g %g,%g,%g r%g d%d ",
            static_cast<int>(d.kind), d.handle, d.target, static_cast<int>(d.blend), d.blendParam,
            d.transparent, d.filled, d.thickness, d.color, d.color2, d.x1, d.y1, d.x2, d.y2, d.scale, d.angle,
            d.a.x, d.a.y, d.a.z, d.b.x, d.b.y, d.b.z, d.c.x, d.c.y, d.c.z, d.radius, d.divisions);
        lines.push_back(line + d.text);
    }
    return lines;
}

std::string SoundNow() {
    const kit::core::Mixer::SoundState state = kit::core::Sounds().SaveState();
    std::ostringstream text;
    for (size_t i = 0; i < state.sounds.size(); ++i) {
        for (const auto& voice : state.sounds[i].voices) {
            if (voice.playing) {
                text << i << '@' << voice.position << (voice.loop ? "L " : " ");
            }
        }
        text << state.sounds[i].volume << '/' << state.sounds[i].pan << ';';
    }
    return text.str();
}

// The recording and the moments of watching it straight through, made once for every test: each
// test's world starts the same, so they hold for all.
struct Straight {
    std::string replayText;
    std::vector<uint64_t> hashes; // of frame i + 1
    std::vector<CReplayMark> marks;
    int midBoss = 0, boss = 0, rescue = 0; // the first frame of each
    std::map<int, Moment> moments;
};

class TheaterTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        new CTitle();
        start_.Keep(World());
        if (straight_ == nullptr) {
            straight_ = new Straight;
            Record();
            start_.BringBack(World());
            kit::SkipFrame(); // what bringing it back drew, as start-up's, belongs to no frame
            KeepMoments();
            start_.BringBack(World());
        }
        std::string error;
        ASSERT_TRUE(replay_.Parse(straight_->replayText, "game.rep", error)) << error;
        ASSERT_GT(straight_->rescue, 0) << "the game reaches the boss's rescue";
    }

    // The autopilot's game, watched straight through by the main loop, recorded as a replay with
    // its checks under the title's first rules (version 1: no marks, so a theater must find them).
    void Record() {
        CAutopilot autopilot(kSeed);
        CReplayRecorder recorder(0.0168f, World().HiScore);
        CMarkWatch watch;
        for (int frame = 1; frame <= kFrames; ++frame) {
            const uint32_t keys = autopilot.Keys(World());
            kit::SetOverrideKeys(keys);
            recorder.Frame(frame, keys);
            Frame();
            watch.Watch(frame, World(), straight_->marks);
            straight_->hashes.push_back(WorldHash(World()));
            if (frame % CReplayRecorder::kCheckInterval == 0) {
                recorder.Check(frame, straight_->hashes.back());
            }
        }
        straight_->replayText = recorder.Text();
        auto first = [](EReplayMark kind) {
            for (const CReplayMark& mark : straight_->marks) {
                if (mark.Kind == kind) return mark.Frame;
            }
            return 0;
        };
        straight_->midBoss = first(EReplayMark::MidBoss);
        straight_->boss = first(EReplayMark::Boss);
        straight_->rescue = first(EReplayMark::Rescue);
    }

    // The same game watched again, straight through, its moments kept at the frames tests go to.
    void KeepMoments() {
        std::string error;
        CReplay replay;
        ASSERT_TRUE(replay.Parse(straight_->replayText, "game.rep", error)) << error;
        const std::set<int> frames = Moments();
        for (int frame = 1; frame <= kFrames; ++frame) {
            kit::SetOverrideKeys(replay.KeysAt(frame));
            Frame();
            if (frames.count(frame) != 0) {
                straight_->moments[frame] = Now(frame);
            }
        }
    }

    // Forward, back, either side of the first mid-boss's, the boss's and the rescue's frames, deep
    // into the fight and the shield, the last frame and the first.
    static std::vector<int> SeekTargets() {
        const Straight& s = *straight_;
        return {500,      3000,         20000,    s.midBoss,      s.boss,  s.boss - 1, s.boss + 600,
                s.rescue, s.rescue - 1, s.rescue, s.rescue + 700, kFrames, 2,          kFrames,
                1};
    }
    static std::set<int> Moments() {
        std::set<int> frames = {1, 2};
        for (const int frame : SeekTargets())
            frames.insert(frame);
        return frames;
    }

    Moment Now(int frame, const kit::FrameLog& log = kit::PreviousFrameLog()) const {
        const std::string path = (Scratch() / "line.jsonl").string();
        {
            CTraceWriter trace;
            EXPECT_TRUE(trace.Open(path));
            trace.Write(frame, World(), log.sounds);
        }
        std::ifstream in(path);
        Moment moment;
        std::getline(in, moment.trace);
        moment.hash = WorldHash(World());
        moment.sound = SoundNow();
        moment.draws = DrawsOf(kit::PreviousFrameLog());
        return moment;
    }

    uint64_t StraightHash(int frame) const { return straight_->hashes[static_cast<size_t>(frame) - 1]; }

    // A theater whose presses this test makes: `Press` them, then `Pass`.
    std::unique_ptr<CTheater> Open(CTheater::Options options = {}) {
        pressed_.clear();
        CTheaterKeys keys([this](kit::RawKey key) { return pressed_.erase(key) != 0; },
                          [this](kit::RawKey key) { return key == kit::RawKey::Shift && shift_; });
        return std::make_unique<CTheater>(replay_, nullptr, options, std::move(keys));
    }
    void Press(kit::RawKey key) { pressed_.insert(key); }

    static Straight* straight_;
    CWorldStart start_;
    CReplay replay_;
    std::set<kit::RawKey> pressed_;
    bool shift_ = false;
};

Straight* TheaterTest::straight_ = nullptr;

// The picture is compared as the draws that make it: the first picture after the seek begins with
// the frame's own draws, in order, exactly (the theater's timeline follows them).
TEST_F(TheaterTest, ASeekLandsOnTheFrameAsWatchingStraightThroughLeftIt) {
    CTheater::Options options;
    options.AtFrame = 1;
    std::unique_ptr<CTheater> theater = Open(options);
    ASSERT_FALSE(theater->Pass().has_value());
    for (const int target : SeekTargets()) {
        theater->SeekTo(target);
        ASSERT_EQ(theater->Frame(), target);
        const Moment& expected = straight_->moments.at(target);
        const Moment now = Now(target, kit::CurrentFrameLog());
        EXPECT_EQ(now.hash, expected.hash) << "frame " << target;
        EXPECT_EQ(now.trace, expected.trace) << "frame " << target;
        EXPECT_EQ(now.sound, expected.sound) << "frame " << target;
        ASSERT_FALSE(theater->Pass().has_value());
        ASSERT_EQ(theater->Frame(), target) << "paused, a pass only draws";
        const std::vector<std::string> drawn = DrawsOf(kit::PreviousFrameLog());
        ASSERT_GE(drawn.size(), expected.draws.size()) << "frame " << target;
        for (size_t i = 0; i < expected.draws.size(); ++i)
            ASSERT_EQ(drawn[i], expected.draws[i]) << "frame " << target << ", draw " << i;
    }
}

TEST_F(TheaterTest, OpenedAtAMomentItWaitsThere) {
    CTheater::Options options;
    const int fight = straight_->boss + 600;
    options.AtFrame = fight;
    std::unique_ptr<CTheater> theater = Open(options);
    ASSERT_FALSE(theater->Pass().has_value());
    EXPECT_EQ(theater->Frame(), fight);
    EXPECT_TRUE(theater->Paused());
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_FALSE(theater->Pass().has_value());
    EXPECT_EQ(theater->Frame(), fight) << "after it found the marks, it is back where it opened";
    EXPECT_EQ(WorldHash(World()), StraightHash(fight));
}

TEST_F(TheaterTest, FrameStepsBackAndForthReturnTheSameHashes) {
    CTheater::Options options;
    const int r = straight_->rescue;
    options.AtFrame = r - 2;
    std::unique_ptr<CTheater> theater = Open(options);
    theater->Pass();
    const struct {
        kit::RawKey key;
        int frame;
    } steps[] = {{kit::RawKey::Period, r - 1},          {kit::RawKey::Period, r},
                 {kit::RawKey::Comma, r - 1},           {kit::RawKey::Comma, r - 2},
                 {kit::RawKey::Comma, r - 3},           {kit::RawKey::PadRightShoulder, r - 2},
                 {kit::RawKey::PadLeftShoulder, r - 3}, {kit::RawKey::Period, r - 2}};
    for (const auto& step : steps) {
        Press(step.key);
        ASSERT_FALSE(theater->Pass().has_value());
        ASSERT_EQ(theater->Frame(), step.frame);
        EXPECT_EQ(WorldHash(World()), StraightHash(step.frame)) << "frame " << step.frame;
    }
}

// From the pass that sets it, a speed of s plays floor(n * s) frames in n passes, never more than
// one at a time below 1x.
TEST_F(TheaterTest, EachSpeedPlaysItsFramesEveryDisplayedFrame) {
    std::unique_ptr<CTheater> theater = Open();
    theater->Pass();
    const struct {
        int speed;
        int passes;
        int frames;
        int mostInAPass;
    } speeds[] = {{1, 8, 4, 1},  {0, 12, 3, 1}, {1, 9, 4, 1}, {2, 5, 5, 1},
                  {3, 5, 10, 2}, {4, 4, 16, 4}, {5, 6, 48, 8}};
    for (const auto& s : speeds) {
        Press(theater->Speed() < s.speed ? kit::RawKey::Up : kit::RawKey::PadDown);
        int before = theater->Frame();
        const int start = before;
        int most = 0;
        for (int pass = 0; pass < s.passes; ++pass) {
            ASSERT_FALSE(theater->Pass().has_value());
            most = std::max(most, theater->Frame() - before);
            before = theater->Frame();
        }
        ASSERT_EQ(theater->Speed(), s.speed);
        EXPECT_EQ(theater->Frame() - start, s.frames) << "speed " << s.speed;
        EXPECT_EQ(most, s.mostInAPass) << "speed " << s.speed;
    }
    EXPECT_EQ(WorldHash(World()), StraightHash(theater->Frame()));
}

// Sound is heard at 1x and 2x only; at either, and after any speed, the voices stand where they
// stand watched straight through.
TEST_F(TheaterTest, SoundIsHeardAtOneAndTwoTimesAndKeepsItsPlace) {
    CTheater::Options options;
    const int fight = straight_->boss + 600;
    options.AtFrame = fight - (3 + 2 * 10 + 1 + 4 / 2 + 1 + 2); // the frames the segments below play
    std::unique_ptr<CTheater> theater = Open(options);
    theater->Pass();
    EXPECT_TRUE(kit::core::Sounds().Held()) << "paused";
    const struct {
        kit::RawKey key; // pressed on the segment's first pass
        int passes;
        bool heard;
    } segments[] = {{kit::RawKey::Space, 3, true}, {kit::RawKey::Up, 10, true}, {kit::RawKey::Down, 1, true},
                    {kit::RawKey::Down, 4, false}, {kit::RawKey::Up, 1, true},  {kit::RawKey::Up, 1, true}};
    for (const auto& segment : segments) {
        Press(segment.key);
        for (int pass = 0; pass < segment.passes; ++pass) {
            ASSERT_FALSE(theater->Pass().has_value());
            EXPECT_EQ(!kit::core::Sounds().Held(), segment.heard) << "speed " << theater->Speed();
        }
    }
    ASSERT_EQ(theater->Frame(), fight);
    EXPECT_EQ(SoundNow(), straight_->moments.at(fight).sound);
    for (int speed : {4, 5}) {
        Press(kit::RawKey::Up);
        theater->Pass();
        EXPECT_EQ(theater->Speed(), speed);
        EXPECT_TRUE(kit::core::Sounds().Held()) << "speed " << speed;
    }
}

TEST_F(TheaterTest, TheKeysSeekPauseAndGoToTheMarks) {
    std::unique_ptr<CTheater> theater = Open();
    theater->Pass();
    theater->Pass(); // the marks are found after the first picture
    ASSERT_EQ(theater->Marks().size(), straight_->marks.size());
    for (size_t i = 0; i < straight_->marks.size(); ++i) {
        EXPECT_EQ(theater->Marks()[i].Frame, straight_->marks[i].Frame) << i;
        EXPECT_EQ(theater->Marks()[i].Kind, straight_->marks[i].Kind) << i;
    }
    auto seconds = [](double s) { return static_cast<int>(std::lround(s / 0.0168)); };
    const int frameBefore = theater->Frame();
    Press(kit::RawKey::Space);
    theater->Pass();
    EXPECT_TRUE(theater->Paused());
    EXPECT_EQ(theater->Frame(), frameBefore);
    const struct {
        kit::RawKey key;
        bool shift;
        std::function<int(int)> frame;
    } presses[] = {
        {kit::RawKey::Right, false, [&](int f) { return f + seconds(10); }},
        {kit::RawKey::Right, true, [&](int f) { return f + seconds(60); }},
        {kit::RawKey::PadLeft, false, [&](int f) { return f - seconds(10); }},
        {kit::RawKey::PageDown, false, [&](int) { return straight_->marks[1].Frame; }},
        {kit::RawKey::PageDown, false, [&](int) { return straight_->marks[2].Frame; }},
        {kit::RawKey::PageUp, false, [&](int) { return straight_->marks[1].Frame; }},
        {kit::RawKey::Home, false, [&](int) { return 1; }},
        {kit::RawKey::Left, false, [&](int) { return 1; }},
    };
    for (const auto& press : presses) {
        const int expected = press.frame(theater->Frame());
        shift_ = press.shift;
        Press(press.key);
        ASSERT_FALSE(theater->Pass().has_value());
        EXPECT_EQ(theater->Frame(), expected);
        EXPECT_EQ(WorldHash(World()), StraightHash(expected)) << "frame " << expected;
        EXPECT_TRUE(theater->Paused());
    }
    shift_ = false;
    Press(kit::RawKey::P);
    theater->Pass();
    EXPECT_FALSE(theater->Paused());
    EXPECT_EQ(theater->Frame(), 2);
    Press(kit::RawKey::X);
    EXPECT_EQ(theater->Pass(), CTheater::EExit::Left);
}

TEST_F(TheaterTest, TheEndOfTheRecordingPausesAndPlayGoesFromTheStartAgain) {
    CTheater::Options options;
    options.AtFrame = kFrames - 2;
    std::unique_ptr<CTheater> theater = Open(options);
    theater->Pass();
    Press(kit::RawKey::Space);
    for (int pass = 0; pass < 5; ++pass)
        ASSERT_FALSE(theater->Pass().has_value());
    EXPECT_EQ(theater->Frame(), kFrames);
    EXPECT_TRUE(theater->Paused());
    Press(kit::RawKey::Space);
    theater->Pass();
    EXPECT_EQ(theater->Frame(), 2);
    EXPECT_FALSE(theater->Paused());
}

// Watched from a screen of the game, playing to the recording's end goes back to that screen, as
// does playing to where a recording drifts; stepped there while paused, it waits for X.
TEST_F(TheaterTest, WatchedFromAScreenItGoesBackAtTheEnd) {
    CTheater::Options options;
    options.BackAtEnd = true;
    options.AtFrame = kFrames - 3;
    {
        std::unique_ptr<CTheater> theater = Open(options);
        theater->Pass();
        Press(kit::RawKey::Period);
        ASSERT_FALSE(theater->Pass().has_value());
        Press(kit::RawKey::Period);
        ASSERT_FALSE(theater->Pass().has_value());
        Press(kit::RawKey::Period);
        ASSERT_FALSE(theater->Pass().has_value()) << "stepped to the end, paused";
        EXPECT_EQ(theater->Frame(), kFrames);
        Press(kit::RawKey::Home);
        Press(kit::RawKey::Space);
        theater->Pass();
        theater->SeekTo(kFrames - 2);
        ASSERT_FALSE(theater->Pass().has_value());
        EXPECT_EQ(theater->Pass(), CTheater::EExit::Left) << "played to the end";
        EXPECT_EQ(theater->Frame(), kFrames);
    }
    start_.BringBack(World());
    std::string text = straight_->replayText;
    const std::string check = "check 600 ";
    const size_t at = text.find(check);
    ASSERT_NE(at, std::string::npos);
    text[at + check.size()] = text[at + check.size()] == '0' ? '1' : '0';
    std::string error;
    ASSERT_TRUE(replay_.Parse(text, "drifted.rep", error)) << error;
    options.AtFrame = 590;
    std::unique_ptr<CTheater> theater = Open(options);
    theater->Pass();
    Press(kit::RawKey::Space);
    std::optional<CTheater::EExit> exit;
    for (int pass = 0; pass < 20 && !exit.has_value(); ++pass)
        exit = theater->Pass();
    EXPECT_EQ(exit, CTheater::EExit::Left);
    EXPECT_TRUE(theater->Drifted());
    EXPECT_EQ(theater->Frame(), 600);
}

// Left, the theater hands the kit back as it found it: the keys from the devices again, the sound
// not held, draws drawn.
TEST_F(TheaterTest, LeavingHandsTheKitBackAsItWas) {
    kit::SetKeyOverride(false);
    {
        CTheater::Options options;
        options.AtFrame = 900;
        std::unique_ptr<CTheater> theater = Open(options);
        theater->Pass();
        EXPECT_TRUE(kit::KeyOverride());
        EXPECT_TRUE(kit::core::Sounds().Held()) << "paused";
        Press(kit::RawKey::PadB);
        EXPECT_EQ(theater->Pass(), CTheater::EExit::Left);
    }
    EXPECT_FALSE(kit::KeyOverride());
    EXPECT_FALSE(kit::core::Sounds().Held());
    kit::DrawBox(0, 0, 1, 1, 0, true);
    EXPECT_FALSE(kit::CurrentFrameLog().draws.empty());
    kit::SetKeyOverride(true);
}

// A check that doesn't match stops the recording there: the frames before it can still be watched,
// none after it, and the theater stays open.
TEST_F(TheaterTest, ADriftedRecordingStopsWhereTheDriftStarts) {
    std::string text = straight_->replayText;
    const std::string check = "check 600 ";
    const size_t at = text.find(check);
    ASSERT_NE(at, std::string::npos);
    text[at + check.size()] = text[at + check.size()] == '0' ? '1' : '0';
    std::string error;
    ASSERT_TRUE(replay_.Parse(text, "drifted.rep", error)) << error;
    std::unique_ptr<CTheater> theater = Open();
    theater->Pass();
    theater->Pass();
    EXPECT_TRUE(theater->Drifted());
    EXPECT_EQ(theater->EndFrame(), 600);
    theater->SeekTo(5000);
    EXPECT_EQ(theater->Frame(), 600);
    EXPECT_EQ(WorldHash(World()), StraightHash(600)) << "the drift is in the recording, not the world";
    Press(kit::RawKey::Space);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_FALSE(theater->Pass().has_value()) << "it stays open";
    theater->SeekTo(300);
    EXPECT_EQ(WorldHash(World()), StraightHash(300));
}

// A recording's Escape ends it where it was pressed, even before its first frame: watched, the
// theater stops there; played on, it ends there as a straight replay does.
TEST_F(TheaterTest, ARecordingsEscapeEndsItWhereItWasPressed) {
    for (const char* keys : {"1 Escape\n", "1\n40 Z\n90 Escape\n"}) {
        std::string error;
        ASSERT_TRUE(
            replay_.Parse(std::string("zentrova-replay 2\nframe-time 0.0168\n") + keys, "quit.rep", error));
        const int stop = std::string(keys) == "1 Escape\n" ? 0 : 89;
        {
            std::unique_ptr<CTheater> theater = Open();
            for (int pass = 0; pass < 100; ++pass)
                ASSERT_FALSE(theater->Pass().has_value());
            EXPECT_EQ(theater->Frame(), stop) << keys;
            EXPECT_TRUE(theater->Paused()) << keys;
        }
        start_.BringBack(World());
        CTheater::Options options;
        options.PlaysOn = true;
        std::unique_ptr<CTheater> theater = Open(options);
        std::optional<CTheater::EExit> exit;
        for (int pass = 0; pass < 100 && !exit; ++pass)
            exit = theater->Pass();
        EXPECT_EQ(exit, CTheater::EExit::Quit) << keys;
        EXPECT_EQ(theater->Frame(), stop) << keys;
        theater.reset();
        start_.BringBack(World());
    }
}

// A practice run starts in its practice game, not at the title; brought back to its start, the
// theater makes that game again, and so lands where watching straight through does.
class TheaterPracticeTest : public GameFixture {};

TEST_F(TheaterPracticeTest, APracticeRunIsBroughtBackToItsPracticeGame) {
    constexpr int kPoint = 2;
    constexpr int kPracticeFrames = 2400;
    CWorldStart::MakeFirstTasks(kPoint);
    ASSERT_EQ(World().PracticePoint, kPoint) << "the stage has a second practice point";
    CWorldStart start;
    start.Keep(World(), kPoint);
    CAutopilot autopilot(3);
    CReplayRecorder recorder(0.0168f, World().HiScore, CReplayRules{0, kPoint});
    std::vector<uint64_t> hashes;
    for (int frame = 1; frame <= kPracticeFrames; ++frame) {
        const uint32_t keys = autopilot.Keys(World());
        kit::SetOverrideKeys(keys);
        recorder.Frame(frame, keys);
        Frame();
        hashes.push_back(WorldHash(World()));
        if (frame % CReplayRecorder::kCheckInterval == 0) {
            recorder.Check(frame, hashes.back());
        }
    }
    start.BringBack(World());
    CReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(recorder.Text(), "practice.rep", error)) << error;
    ASSERT_EQ(replay.Rules().Practice, kPoint);
    CTheater::Options options;
    options.AtFrame = kPracticeFrames;
    CTheater theater(replay, nullptr, options, CTheaterKeys([](kit::RawKey) { return false; }));
    theater.Pass();
    for (const int target : {kPracticeFrames, 1, 700, 300, kPracticeFrames - 1}) {
        theater.SeekTo(target);
        EXPECT_EQ(WorldHash(World()), hashes[static_cast<size_t>(target) - 1]) << "frame " << target;
        EXPECT_EQ(World().PracticePoint, kPoint);
    }
}

// A key typed for a screen waiting for one (OPTIONS, choosing FIRE's key) comes back on its frame
// however the theater reaches it: on the first play of an opened moment and on a play again after
// a seek back. Without it the choice would still wait, the question on screen.
class TheaterMenusTest : public GameFixture {};

TEST_F(TheaterMenusTest, ATypedKeyComesBackOnItsFrameAfterASeek) {
    std::string text = "zentrova-replay 2\nframe-time 0.0168\ncontinues 3\n";
    const auto press = [&text](int frame, const char* key) {
        text += std::to_string(frame) + " " + key + "\n" + std::to_string(frame + 2) + "\n";
    };
    for (const int frame : {10, 20, 30, 40})
        press(frame, "Z"); // past the splash, and the menu opens
    press(50, "Up");
    press(56, "Up");
    press(70, "Z"); // OPTIONS
    press(124, "Up");
    press(130, "Up");
    press(140, "Z"); // CONTROLS, up past GAME
    for (const int frame : {150, 156, 162, 168})
        press(frame, "Down");
    press(180, "Z"); // FIRE's key: the question waits
    text += "typed 200 J\n";
    press(220, "X");
    press(230, "X");
    text += "300\n";
    CReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(text, "typed.rep", error)) << error;
    World().GameMenus = 1;
    World().ContinuesAllowed = 3;
    new CTitle();
    CWorldStart start;
    start.Keep(World());
    std::vector<uint64_t> hashes;
    std::vector<int> waiting;
    for (int frame = 1; frame <= 300; ++frame) {
        kit::SetOverrideKeys(replay.KeysAt(frame));
        kit::SetOverrideKeyPressed(replay.TypedAt(frame));
        Frame();
        hashes.push_back(WorldHash(World()));
        waiting.push_back(World().WaitingForKey);
    }
    ASSERT_EQ(waiting[198], 1) << "the question waits for the key";
    ASSERT_EQ(waiting[200], 0) << "and J answers it";
    start.BringBack(World());
    CTheater::Options options;
    options.AtFrame = 240;
    CTheater theater(replay, nullptr, options, CTheaterKeys([](kit::RawKey) { return false; }));
    theater.Pass();
    EXPECT_EQ(WorldHash(World()), hashes[239]) << "opened past the typed key";
    for (const int target : {190, 201, 300, 150, 260}) {
        theater.SeekTo(target);
        EXPECT_EQ(WorldHash(World()), hashes[static_cast<size_t>(target) - 1]) << "frame " << target;
    }
}

} // namespace
