// The title's own menu: START, PRACTICE, REPLAYS, SCORES, OPTIONS and EXIT in that order, a cursor
// that wraps and moves once per press, START and EXIT leading where they always led, and the
// screens between them opened over the title, which waits under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/PracticeScreen.h"
#include "flow/Title.h"
#include "scene/Opening.h"

namespace {

const std::vector<std::string> kEntries = {"START", "PRACTICE", "REPLAYS", "SCORES", "OPTIONS", "EXIT"};

class TitleMenuTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        World().GameMenus = 1;
        new CTitle();
        Frame();
        for (int i = 0; i < 4; ++i) {
            Press({kit::Key::Z});
        }
        Frame();
    }
    static CTitle* TheTitle() {
        for (CTask* task = World().pSystemListList->pSentinel->pNext;
             task != World().pSystemListList->pSentinel; task = task->pNext) {
            if (auto* title = dynamic_cast<CTitle*>(task)) {
                return title;
            }
        }
        return nullptr;
    }
    // Presses `key` and counts the cursor sounds of the press.
    int PressCountingReflects(kit::Key key) {
        Hold({key});
        Frame();
        int count = CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
        ReleaseAll();
        Frame();
        return count + CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
    }
    // Frames until `done`, at most `limit`; how many it took.
    template <typename Done> int FramesUntil(Done done, int limit = 400) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

// The entries are drawn in order down the left of the picture, START where the menu's cursor
// starts, each the same distance below the one before, in the menu's font and orange.
TEST_F(TitleMenuTest, SixEntriesFromStartToExit) {
    ASSERT_NE(TheTitle(), nullptr);
    EXPECT_EQ(TheTitle()->MenuShown, 1);
    std::vector<const kit::DrawRecord*> texts;
    for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
        if (draw.kind == kit::DrawKind::Text && draw.handle == World().hFontMenu) {
            texts.push_back(&draw);
        }
    }
    ASSERT_EQ(texts.size(), kEntries.size());
    for (size_t i = 0; i < kEntries.size(); ++i) {
        SCOPED_TRACE(kEntries[i]);
        EXPECT_EQ(texts[i]->text, kEntries[i]);
        EXPECT_EQ(texts[i]->x1, 100.0f);
        EXPECT_EQ(texts[i]->color, World().ColorMenu);
        if (i > 0) {
            EXPECT_EQ(texts[i]->y1 - texts[i - 1]->y1, 50.0f);
        }
    }
    EXPECT_GE(texts.front()->y1, 250.0f);
    EXPECT_LE(texts.back()->y1 + kit::FontLineHeight(World().hFontMenu), 570.0f);
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "UP/DOWN: MOVE    Z: CHOOSE    ESC: QUIT"));
    EXPECT_EQ(TheTitle()->Cursor, 0);
}

TEST_F(TitleMenuTest, TheCursorWrapsAtBothEndsAndMovesOncePerPress) {
    const struct {
        kit::Key key;
        int cursor;
    } presses[] = {{kit::Key::Up, 5},   {kit::Key::Up, 4},   {kit::Key::Down, 5}, {kit::Key::Down, 0},
                   {kit::Key::Down, 1}, {kit::Key::Down, 2}, {kit::Key::Up, 1},   {kit::Key::Up, 0}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.cursor);
        EXPECT_EQ(PressCountingReflects(press.key), 1);
        EXPECT_EQ(TheTitle()->Cursor, press.cursor);
    }
    Hold({kit::Key::Down});
    int sounds = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        sounds += CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
    }
    EXPECT_EQ(TheTitle()->Cursor, 1) << "a held key moves the cursor once";
    EXPECT_EQ(sounds, 1);
}

// START, first: the decide sound, about a second to black, then the opening and the background.
TEST_F(TitleMenuTest, StartFadesIntoTheOpeningAsItAlwaysDid) {
    Hold({kit::Key::Z});
    Frame();
    EXPECT_EQ(CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeDecide), 1);
    EXPECT_EQ(TheTitle()->Decided, 1);
    const int frames = FramesUntil([] { return TheTitle() == nullptr; });
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.1f);
    EXPECT_NE(dynamic_cast<COpening*>(World().pSystemListList->pSentinel->pNext), nullptr);
    EXPECT_EQ(World().pBackGroundList->Count(), 1);
    EXPECT_EQ(World().QuitFlag, 0);
}

// EXIT, last, reached by wrapping up from START: a second to black, then the run ends.
TEST_F(TitleMenuTest, ExitFadesToBlackAndEndsTheRun) {
    Press({kit::Key::Up});
    ASSERT_EQ(TheTitle()->Cursor, 5);
    Press({kit::Key::Z});
    int frames = 2;
    while (Frame()) {
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.1f);
    EXPECT_EQ(World().QuitFlag, 1);
    EXPECT_EQ(World().pSystemListList->Count(), 0);
}

// A screen opens over the title, which keeps its picture and cursor but takes no keys; X there
// comes back to the title, where the keys still down count only once let go.
TEST_F(TitleMenuTest, AScreenOpensOverTheTitleAndXComesBack) {
    Press({kit::Key::Down});
    Press({kit::Key::Z});
    ASSERT_EQ(TasksOf<CPracticeScreen>(*World().pGameSystemList).size(), 1u);
    EXPECT_EQ(TheTitle()->Decided, 0);
    Press({kit::Key::Down});
    EXPECT_EQ(TheTitle()->Cursor, 1) << "the screen has the keys";
    Hold({kit::Key::X, kit::Key::Down});
    Frame();
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
    Frames(5);
    EXPECT_EQ(TheTitle()->Cursor, 1) << "a key held from the screen waits for its release";
    ReleaseAll();
    Frame();
    Press({kit::Key::Down});
    EXPECT_EQ(TheTitle()->Cursor, 2);
}

} // namespace
