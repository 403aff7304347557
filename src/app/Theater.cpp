// The theater's passes. Each frame of the recording is played through the session the first time it
// is reached (keys, recording, trace, marks and checks); later it is played again with its keys only.
// A frame not shown ends without a picture, after what its drawing would have changed; while the
// sound is held its sound time is skipped, so the music stands where it would stand had every frame
// been heard.
#include "app/Theater.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "app/ReplaySession.h"
#include "app/World.h"
#include "app/WorldHash.h"
#include "enemy/Enemy.h"
#include "kit/kit.h"

namespace {

constexpr int64_t kTimelineMicros = 2000000; // the timeline stays this long after a theater key
constexpr float kShortSeek = 10.0f;          // seconds
constexpr float kLongSeek = 60.0f;
constexpr int kFastestSpeed = static_cast<int>(std::size(CTheater::kSpeeds)) - 1;

uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

} // namespace

CTheater::CTheater(const CReplay& replay, CReplaySession* session, Options options, CTheaterKeys keys)
    : replay_(replay), session_(session), options_(std::move(options)), keys_(std::move(keys)),
      world_(*g_pWorld), keyOverrideBefore_(kit::KeyOverride()) {
    world_.OneFrameTime = replay_.FrameTime();
    if (const std::optional<int> hiScore = replay_.HiScore()) {
        world_.HiScore = *hiScore;
    }
    world_.ContinuesAllowed = replay_.Rules().Continues;
    world_.KeepRecords = false;
    world_.OnGameEnded = nullptr;
    start_.Keep(world_, replay_.Rules().Practice);
    end_ = std::max(replay_.LastFrame(), 1);
    if (replay_.MarksComplete()) {
        marks_ = replay_.Marks();
        marksFound_ = true;
        if (!marks_.empty()) {
            end_ = std::max(end_, marks_.back().Frame);
        }
    }
    shot_.assign(options_.Screenshots.size(), false);
    for (const Options::Screenshot& shot : options_.Screenshots) {
        if (shot.frame < options_.AtFrame) {
            std::fprintf(stderr, "zentrova: frame %d comes before --at's frame %d: no screenshot of it\n",
                         shot.frame, options_.AtFrame);
        }
    }
    kit::SetKeyOverride(true);
}

CTheater::~CTheater() {
    kit::HoldSound(false);
    kit::SetKeyOverride(keyOverrideBefore_);
}

CTheater::Watched CTheater::Watch(CReplaySession& session) {
    Options options;
    options.BackAtEnd = true;
    CTheater theater(session.Replay(), &session, options);
    Watched watched;
    watched.Exit = theater.Run();
    watched.DriftedAt = theater.Drifted() ? theater.EndFrame() : 0;
    return watched;
}

CTheater::EExit CTheater::Run() {
    for (;;) {
        if (const std::optional<EExit> exit = Pass()) {
            return *exit;
        }
    }
}

std::optional<CTheater::EExit> CTheater::Pass() {
    if (!opened_) {
        FirstPicture();
        opened_ = true;
    } else {
        if (!marksFound_) {
            FindMarks();
        }
        keys_.Read();
        if ((kit::DeviceKeys() & Bit(kit::Key::Escape)) != 0) {
            return EExit::Quit;
        }
        if (keys_.Pressed(CTheaterKeys::ECommand::Leave)) {
            return EExit::Left;
        }
        Obey(keys_);
        SetSound();
        if (!paused_) {
            Step(FramesThisPass());
        }
        Show();
    }
    if (options_.PlaysOn && stop_ >= 0 && frame_ >= stop_) {
        return EExit::Quit;
    }
    if (options_.LastFrame > 0 && (frame_ >= options_.LastFrame || (drifted_ && frame_ >= end_))) {
        return EExit::Done;
    }
    if (options_.BackAtEnd && AtEnd() && !paused_) { // played to it: paused there, it waits for X
        return EExit::Left;
    }
    if (kit::ProcessMessages() != 0) {
        return EExit::Quit;
    }
    return std::nullopt;
}

// Opened at a moment, the theater waits there; else it plays from the first frame.
void CTheater::FirstPicture() {
    keys_.Read();
    if (options_.AtFrame > 0) {
        SeekTo(options_.AtFrame);
        paused_ = !options_.PlaysOn;
    } else {
        SetSound();
        Step(1);
    }
    SetSound();
    Show();
}

void CTheater::Show() {
    Draw();
    TakeScreenshot();
    kit::Flip();
}

// A recording without its marks is played through once, unseen, after the first picture, and the
// world is brought back to the frame shown.
void CTheater::FindMarks() {
    marksFound_ = true;
    const int shown = frame_;
    const int last = options_.LastFrame > 0 ? std::min(end_, options_.LastFrame) : end_;
    if (furthest_ >= last) {
        return;
    }
    soundHeld_ = true;
    kit::HoldSound(true);
    while (frame_ < last && !Stopped()) {
        PlayFrame(false);
    }
    SeekTo(shown);
    SetSound();
}

void CTheater::Obey(const CTheaterKeys& keys) {
    using ECommand = CTheaterKeys::ECommand;
    if (keys.AnyPressed()) {
        timelineUntil_ = kit::NowMicros() + kTimelineMicros;
    }
    if (keys.Pressed(ECommand::PlayPause)) {
        if (paused_ && AtEnd() && !options_.PlaysOn) {
            SeekTo(1);
        }
        paused_ = !paused_;
        credit_ = 0.0f;
    }
    if (paused_ && keys.Pressed(ECommand::FrameOn)) {
        Step(1);
    }
    if (paused_ && keys.Pressed(ECommand::FrameBack)) {
        SeekTo(frame_ - 1);
    }
    if (keys.Pressed(ECommand::Faster) || keys.Pressed(ECommand::Slower)) {
        speed_ = std::clamp(speed_ + (keys.Pressed(ECommand::Faster) ? 1 : -1), 0, kFastestSpeed);
        credit_ = 0.0f;
    }
    const int seek = SecondsInFrames(keys.Long() ? kLongSeek : kShortSeek);
    if (keys.Pressed(ECommand::SeekOn)) {
        SeekTo(frame_ + seek);
    }
    if (keys.Pressed(ECommand::SeekBack)) {
        SeekTo(frame_ - seek);
    }
    if (keys.Pressed(ECommand::NextMark)) {
        const auto next = std::find_if(marks_.begin(), marks_.end(),
                                       [this](const CReplayMark& mark) { return mark.Frame > frame_; });
        if (next != marks_.end() && next->Frame <= end_) {
            SeekTo(next->Frame);
        }
    }
    if (keys.Pressed(ECommand::PrevMark)) {
        const auto previous = std::find_if(marks_.rbegin(), marks_.rend(),
                                           [this](const CReplayMark& mark) { return mark.Frame < frame_; });
        if (previous != marks_.rend()) {
            SeekTo(previous->Frame);
        }
    }
    if (keys.Pressed(ECommand::Start)) {
        SeekTo(1);
    }
    if (keys.Pressed(ECommand::Keys)) {
        keysShown_ = !keysShown_;
    }
}

// Up to `frames` frames on, the last of them shown; the recording's end pauses the theater unless
// it plays on, and where the run drifted or stopped nothing goes further.
void CTheater::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (Stopped()) {
            paused_ = paused_ || !options_.PlaysOn;
            return;
        }
        if (AtEnd() && !options_.PlaysOn) {
            paused_ = true;
            return;
        }
        PlayFrame(i == frames - 1);
    }
}

// A recording's Escape ends it where it was pressed, as playing it straight through does.
void CTheater::PlayFrame(bool shownNext) {
    const int frame = frame_ + 1;
    const uint32_t keys = replay_.KeysAt(frame);
    if ((keys & Bit(kit::Key::Escape)) != 0) {
        StopAt(frame_);
        return;
    }
    const bool firstTime = frame > furthest_;
    if (firstTime && session_ != nullptr) {
        session_->BeginFrame(frame, &world_);
    } else {
        kit::SetOverrideKeys(keys);
        kit::SetOverrideKeyPressed(replay_.TypedAt(frame));
    }
    world_.UpdateKeys();
    world_.UpdatePass();
    frame_ = frame;
    if (firstTime) {
        furthest_ = frame;
        PlayedFirstTime(frame);
    }
    if (world_.QuitFlag == 1) {
        StopAt(frame);
    }
    if (soundHeld_ || !shownNext) {
        kit::SkipSound(world_.OneFrameTime);
    }
    if (!shownNext) {
        DrawUnseen();
        kit::SkipFrame();
    }
}

// Drawing changes one thing in the world: a hit shows an enemy white for exactly one drawn frame,
// and drawing it clears the flash. A frame played unseen clears it as its draw would have. (Running
// the whole draw pass with its draws thrown away does the same at twice the cost of a seek; the
// tests compare each seek's picture with watching straight through, draw by draw, and would show
// anything else a draw came to change.)
void CTheater::DrawUnseen() {
    const CTaskList& enemies = *world_.pEnemyList;
    for (CTask* task = enemies.pSentinel->pNext; task != enemies.pSentinel; task = task->pNext) {
        static_cast<CEnemy*>(task)->iHitFlash = 0;
    }
}

void CTheater::PlayedFirstTime(int frame) {
    if (!replay_.MarksComplete()) {
        markWatch_.Watch(frame, world_, marks_);
    }
    const bool onTrack = session_ != nullptr ? session_->EndFrame(frame, world_) : CheckedHere(frame);
    if (!onTrack) {
        drifted_ = true;
        end_ = frame;
    }
}

// Without a session the recording's checks are made here, in the same words.
bool CTheater::CheckedHere(int frame) {
    const std::optional<uint64_t> expected = replay_.CheckAt(frame);
    if (!expected.has_value()) {
        return true;
    }
    const uint64_t hash = WorldHash(world_);
    if (hash == *expected) {
        return true;
    }
    std::fprintf(stderr,
                 "zentrova: the run drifted from the replay at frame %d: expected %016" PRIx64
                 ", got %016" PRIx64 "\n",
                 frame, *expected, hash);
    return false;
}

// The frame after which the world can't go on: it quit, or the recording's Escape comes next.
void CTheater::StopAt(int frame) {
    if (stop_ < 0 || frame < stop_) {
        stop_ = frame;
    }
    if (!options_.PlaysOn) {
        end_ = std::min(end_, std::max(frame, 1));
    }
}

bool CTheater::Stopped() const {
    return (stop_ >= 0 && frame_ >= stop_) || (drifted_ && frame_ >= end_);
}

bool CTheater::AtEnd() const {
    return frame_ >= end_;
}

void CTheater::SeekTo(int frame) {
    const int limit = options_.PlaysOn && !drifted_ ? std::max(end_, furthest_) : end_;
    const int target = std::clamp(frame, 1, std::max(limit, 1));
    soundHeld_ = true;
    kit::HoldSound(true);
    if (target < frame_) {
        start_.BringBack(world_);
        kit::SkipFrame(); // what bringing it back drew belongs to no frame, as start-up's doesn't
        frame_ = 0;
    }
    while (frame_ < target && !Stopped()) {
        PlayFrame(frame_ + 1 == target);
    }
    credit_ = 0.0f;
}

// A slow speed owes part of a frame each pass; a pass never passes a screenshot or the last frame.
int CTheater::FramesThisPass() {
    credit_ += kSpeeds[speed_];
    int frames = static_cast<int>(std::floor(credit_));
    credit_ -= static_cast<float>(frames);
    const int stop = NextStop();
    if (stop > frame_) {
        frames = std::min(frames, stop - frame_);
    }
    return frames;
}

int CTheater::NextStop() const {
    int stop = options_.LastFrame > frame_ ? options_.LastFrame : 0;
    for (size_t i = 0; i < options_.Screenshots.size(); ++i) {
        const int shot = options_.Screenshots[i].frame;
        if (!shot_[i] && shot > frame_ && (stop == 0 || shot < stop)) {
            stop = shot;
        }
    }
    return stop;
}

// Heard at 1x and 2x while playing; held otherwise, the voices moved on by the frames played.
void CTheater::SetSound() {
    const bool held = paused_ || kSpeeds[speed_] < 1.0f || kSpeeds[speed_] > 2.0f;
    soundHeld_ = held;
    kit::HoldSound(held);
}

void CTheater::Draw() {
    kit::ClearScreen();
    world_.DrawPass();
    if (world_.DebugView == 1) {
        world_.DrawDebugOverlay();
    }
    if (!ScreenshotDue()) {
        view_.Draw(Facts());
    }
}

bool CTheater::ScreenshotDue() const {
    for (size_t i = 0; i < options_.Screenshots.size(); ++i) {
        if (!shot_[i] && options_.Screenshots[i].frame == frame_) {
            return true;
        }
    }
    return false;
}

void CTheater::TakeScreenshot() {
    for (size_t i = 0; i < options_.Screenshots.size(); ++i) {
        if (!shot_[i] && options_.Screenshots[i].frame == frame_) {
            kit::RequestScreenshot(options_.Screenshots[i].path);
            shot_[i] = true;
        }
    }
}

int CTheater::SecondsInFrames(float seconds) const {
    return static_cast<int>(std::lround(seconds / replay_.FrameTime()));
}

CTheaterView::Facts CTheater::Facts() const {
    CTheaterView::Facts facts;
    facts.Frame = frame_;
    facts.End = end_;
    facts.FrameTime = replay_.FrameTime();
    facts.Paused = paused_;
    facts.Speed = kSpeeds[speed_];
    facts.Marks = &marks_;
    facts.KeysHeld = replay_.KeysAt(frame_);
    facts.Timeline = paused_ || kit::NowMicros() < timelineUntil_;
    facts.KeysShown = keysShown_;
    facts.Drifted = drifted_ && frame_ == end_;
    return facts;
}
