// The replay theater: a recording watched in a window, paused, stepped a frame at a time, played
// slow or fast, and taken to any moment of it. The world is brought to a moment by playing it on
// without drawing or sound, from where it stands or from its start, which it is brought back to in
// place; so every moment looks and sounds as it did watched straight through.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/MarkWatch.h"
#include "app/Replay.h"
#include "app/TheaterKeys.h"
#include "app/TheaterView.h"
#include "app/WorldStart.h"

class CReplaySession;
class CWorld;

class CTheater {
public:
    struct Options {
        int AtFrame = 0;      // opens on this frame, paused; 0: from the first frame, playing
        bool PlaysOn = false; // never pauses by itself, and plays on past the recording's end
        int LastFrame = 0;    // ends once this frame has been shown; 0: when the viewer leaves
        // Watched from a screen of the game: back to it (as X goes) once playing has shown the last
        // frame that can be watched, the recording's end or where it drifted, which that screen says.
        bool BackAtEnd = false;
        struct Screenshot {
            int frame;
            std::string path;
        };
        std::vector<Screenshot> Screenshots; // the game's picture of each, without the theater's
    };
    enum class EExit {
        Left, // X: back to where the theater was opened from
        Quit, // Escape, the window closed, or a world that quit while playing on
        Done  // the last frame asked for has been shown
    };
    static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
    static constexpr int kNormalSpeed = 2;

    // What came of a watch: how it ended, and the frame the recording drifted at (0: none).
    struct Watched {
        EExit Exit = EExit::Left;
        int DriftedAt = 0;
    };
    // The one call that watches a recording from inside the game: `session` has opened it, and
    // g_pWorld is made for it as start-up makes a world (its rules, frame time and starting high
    // score; the title or its practice game), its first frame still to come. The session plays each
    // frame the first time (its keys, trace and checks). Returns when the viewer leaves (X), the
    // recording has been watched to its end or to where it drifted, the viewer quits (Escape) or the
    // window is closed; the kit's keys and sound are as they were before.
    static Watched Watch(CReplaySession& session);

    // Watches `replay` in g_pWorld, which start-up has made and whose first frame is still to come,
    // with the recording's frame time, starting high score and continues. The frames are played
    // first through `session` when there is one (its keys, recording, trace and checks), else
    // checked against the replay here. The world keeps no records meanwhile.
    CTheater(const CReplay& replay, CReplaySession* session, Options options,
             CTheaterKeys keys = CTheaterKeys());
    ~CTheater();
    CTheater(const CTheater&) = delete;
    CTheater& operator=(const CTheater&) = delete;
    // The whole theater, pass after pass, until it ends.
    EExit Run();
    // One displayed frame: the keys, the frames the speed or a command asks for, the picture.
    std::optional<EExit> Pass();

    int Frame() const { return frame_; }  // the frame shown, from 1
    int EndFrame() const { return end_; } // the last frame that can be watched
    bool Paused() const { return paused_; }
    int Speed() const { return speed_; } // into kSpeeds
    bool Drifted() const { return drifted_; }
    const std::vector<CReplayMark>& Marks() const { return marks_; }
    // Brings the world to `frame` (clamped to the recording) without showing what lies between.
    void SeekTo(int frame);

private:
    void FirstPicture();
    void FindMarks();
    void Obey(const CTheaterKeys& keys);
    void Step(int frames);
    void PlayFrame(bool shownNext);
    void DrawUnseen();
    void PlayedFirstTime(int frame);
    bool CheckedHere(int frame);
    void StopAt(int frame);
    bool Stopped() const;
    bool AtEnd() const;
    int FramesThisPass();
    int NextStop() const;
    void SetSound();
    void Draw();
    bool ScreenshotDue() const;
    void TakeScreenshot();
    void Show();
    int SecondsInFrames(float seconds) const;
    CTheaterView::Facts Facts() const;

    const CReplay& replay_;
    CReplaySession* session_;
    Options options_;
    CTheaterKeys keys_;
    CWorld& world_;
    CWorldStart start_;
    CMarkWatch markWatch_;
    CTheaterView view_;
    std::vector<CReplayMark> marks_;
    std::vector<bool> shot_;
    int frame_ = 0;
    int end_ = 0;
    int furthest_ = 0; // every frame up to here has been played once
    int stop_ = -1;    // the world can't go past this frame (it quit, or the recording's Escape is next)
    int speed_ = kNormalSpeed;
    float credit_ = 0.0f; // frames owed by a slow speed
    bool paused_ = false;
    bool drifted_ = false;
    bool opened_ = false;
    bool marksFound_ = false;
    bool soundHeld_ = false;
    bool keysShown_ = true;
    bool keyOverrideBefore_ = false;
    int64_t timelineUntil_ = 0;
};
