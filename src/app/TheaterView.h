// What the theater draws over the game's picture: the timeline with its marks, the time and the
// speed, the keys held in the recording, and the line that says where a drifted replay stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ReplayMark.h"
#include "kit/kit.h"

class CTheaterView {
public:
    struct Facts {
        int Frame = 1;
        int End = 1;
        float FrameTime = 0.0168f;
        bool Paused = false;
        float Speed = 1.0f;
        const std::vector<CReplayMark>* Marks = nullptr;
        uint32_t KeysHeld = 0; // a bit per kit::Key, as the recording holds them on the frame
        bool Timeline = false;
        bool KeysShown = false;
        bool Drifted = false; // the frame shown is where the replay drifted from its recording
    };

    CTheaterView();
    ~CTheaterView();
    CTheaterView(const CTheaterView&) = delete;
    CTheaterView& operator=(const CTheaterView&) = delete;

    void Draw(const Facts& facts) const;

    // "m:ss.t"
    static std::string Clock(int frame, float frameTime);
    // A few words for a mark: "mid-boss 2" counts the mid-bosses since the play it belongs to began.
    static std::string Words(const std::vector<CReplayMark>& marks, size_t index);
    // Where `frame` lies on the bar, in screen x.
    static int BarX(int frame, int end);

private:
    void DrawTimeline(const Facts& facts) const;
    void DrawMarks(const Facts& facts) const;
    void DrawMarkWords(const Facts& facts, int cursorX) const;
    void DrawKeys(uint32_t held) const;
    void DrawKey(int x, int y, const char* label, bool lit) const;
    void DrawDrift(const Facts& facts) const;
    static void DrawPanel(int x1, int y1, int x2, int y2);
    static std::string SpeedText(float speed);

    int hFontText = -1;
    int hFontSmall = -1;
};
