// The world: its reset operations, the update and draw orders, pause, the P and F5 keys and the
// debug overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "flow/GameSystem.h"
#include "flow/Title.h"

namespace {

using Log = std::vector<std::string>;

// Puts a logging probe in each of the world's lists, runs a pass, a reset or whole frames, and
// reads from the log which lists moved or were drawn and in what order. The table below pairs a
// list's name with a pointer to its member, so one loop can fill, empty or count the lists of
// whichever world is current. Order tests call UpdatePass and DrawPass directly; key tests go
// through Frame, which also reads the keys and tells whether the loop goes on.
struct NamedList {
    const char* name;
    CTaskList* CWorld::*list;
};

// The order here is neither the update nor the draw order. The names are what the probes log, so
// they must match the expected logs below letter for letter.
const NamedList kLists[] = {
    {"PlayerList", &CWorld::pPlayerList},
    {"PlayerEffectList", &CWorld::pPlayerEffectList},
    {"PlayerCrashList", &CWorld::pPlayerCrashList},
    {"ShieldCEOList", &CWorld::pShieldCEOList},
    {"SideWinder", &CWorld::pSideWinder},
    {"SideWinderSmoke", &CWorld::pSideWinderSmoke},
    {"SideWinderExplode", &CWorld::pSideWinderExplode},
    {"SystemListList", &CWorld::pSystemListList},
    {"LockOn", &CWorld::pLockOn},
    {"LockOnSightList", &CWorld::pLockOnSightList},
    {"ShotList", &CWorld::pShotList},
    {"EnemyList", &CWorld::pEnemyList},
    {"EnemyEntryList", &CWorld::pEnemyEntryList},
    {"EnemyBulletList", &CWorld::pEnemyBulletList},
    {"BreakEffectList", &CWorld::pBreakEffectList},
    {"BackGroundList", &CWorld::pBackGroundList},
    {"ShotSparkList", &CWorld::pShotSparkList},
    {"EndingStrList", &CWorld::pEndingStrList},
    {"EndingPctList", &CWorld::pEndingPctList},
    {"GameSystemList", &CWorld::pGameSystemList},
    {"ScoreList", &CWorld::pScoreList},
};

// Stands in for the heroine: the world only ever tests pPlayer for null.
CPlayer* FakePlayer() {
    // Its address serves as a pointer that isn't null and must never be followed. Tests that use
    // it set pPlayer back to null before they end.
    static int somewhere;
    return reinterpret_cast<CPlayer*>(&somewhere);
}

class WorldTest : public GameFixture {
protected:
    void ProbeEveryList() {
        for (const NamedList& entry : kLists) {
            new CProbeTask(World().*entry.list, entry.name, &log_);
        }
    }
    // Keeps the lines that begin with `prefix` and cuts it off, in the order logged: with "move ",
    // the line "move EnemyList" gives "EnemyList". rfind from position 0 matches at the start of
    // the line and nowhere else.
    Log Entries(const std::string& prefix) const {
        Log out;
        for (const std::string& line : log_) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line.substr(prefix.size()));
            }
        }
        return out;
    }
    // One log shared by the probes, so its order shows how the lists follow one another.
    Log log_;
};

TEST_F(WorldTest, UpdatePassMovesTheListsInItsOrderWithTheGameSystemLast) {
    ProbeEveryList();
    World().UpdatePass();
    EXPECT_EQ(
        Entries("move "),
        (Log{"BackGroundList",  "PlayerList",     "PlayerEffectList", "PlayerCrashList",   "ShotList",
             "ShotSparkList",   "EnemyEntryList", "EnemyList",        "LockOnSightList",   "LockOn",
             "EnemyBulletList", "SideWinder",     "SideWinderSmoke",  "SideWinderExplode", "BreakEffectList",
             "ShieldCEOList",   "SystemListList", "EndingPctList",    "EndingStrList",     "ScoreList",
             "GameSystemList"}));
    // One update pass advances the game's clock by one frame.
    EXPECT_FLOAT_EQ(World().GameTime, World().OneFrameTime);
}

// Enemy bullets come after the smoke, explosions, lock rings and markers, the sight, missiles,
// shots and sparks (the 3D debris is drawn earlier still), and before the shield, the score
// pop-ups, the HUD and every screen.
TEST_F(WorldTest, DrawPassDrawsBackToFront) {
    ProbeEveryList();
    World().DrawPass();
    EXPECT_EQ(
        Entries("draw "),
        (Log{"BackGroundList",  "EnemyEntryList",  "EnemyList",       "BreakEffectList",   "PlayerEffectList",
             "PlayerList",      "PlayerCrashList", "SideWinderSmoke", "SideWinderExplode", "LockOn",
             "LockOnSightList", "SideWinder",      "ShotList",        "ShotSparkList",     "EnemyBulletList",
             "ShieldCEOList",   "ScoreList",       "SystemListList",  "EndingPctList",     "EndingStrList",
             "GameSystemList"}));
}

TEST_F(WorldTest, PauseMovesOnlyTheGameSystemButDrawsEverything) {
    ProbeEveryList();
    // The flag is set by hand, with no pause screen, so the one move logged is the probe's.
    World().PauseFlag = 1;
    World().UpdatePass();
    World().DrawPass();
    EXPECT_EQ(Entries("move "), (Log{"GameSystemList"}));
    EXPECT_EQ(Entries("draw ").size(), 21u);
    EXPECT_FLOAT_EQ(World().GameTime, 0.0f);
}

TEST_F(WorldTest, ResetsEmptyEveryListButTheirOwnAndZeroTheScore) {
    const struct {
        const char* name;
        void (CWorld::*reset)();
        std::vector<std::string> spared;
    } cases[] = {
        {"ClearAllButSystem", &CWorld::ClearAllButSystem, {"SystemListList", "GameSystemList"}},
        {"ClearAllButGameSystem", &CWorld::ClearAllButGameSystem, {"GameSystemList"}},
        {"ClearAllButEndingStr", &CWorld::ClearAllButEndingStr, {"EndingStrList"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves a probe in the lists it spared. Without this GameSystemList would
        // hold two in the second case, where 1 is expected.
        for (const NamedList& entry : kLists) {
            (World().*entry.list)->Clear();
        }
        ProbeEveryList();
        World().Score = 4321;
        World().HiScore = 654321;
        (World().*c.reset)();
        for (const NamedList& entry : kLists) {
            const bool spared = std::find(c.spared.begin(), c.spared.end(), entry.name) != c.spared.end();
            // A spared list keeps its one probe, and the others must be empty.
            EXPECT_EQ((World().*entry.list)->Count(), spared ? 1 : 0) << entry.name;
        }
        EXPECT_EQ(World().Score, 0);
        EXPECT_EQ(World().HiScore, 654321);
    }
}

TEST_F(WorldTest, PauseOpensOnlyWithAPlayerAndOncePerPress) {
    Hold({kit::Key::P});
    // Three held frames give the key time to act, so an empty list means it was refused and not
    // merely late.
    Frames(3);
    EXPECT_EQ(World().pGameSystemList->Count(), 0) << "no player, no pause";
    ReleaseAll();
    Frame();

    World().pPlayer = FakePlayer();
    Hold({kit::Key::P});
    Frames(30);
    EXPECT_EQ(World().PauseFlag, 1);
    EXPECT_EQ(World().pGameSystemList->Count(), 1) << "held P opens one pause and does not close it";
    ReleaseAll();
    Frame();
    Hold({kit::Key::P});
    Frame();
    EXPECT_EQ(World().PauseFlag, 0);
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
    // P is still down from the press that closed the pause.
    Frames(5);
    EXPECT_EQ(World().PauseFlag, 0) << "the P that closed the pause must be released before it opens again";
    World().pPlayer = nullptr;
}

TEST_F(WorldTest, PausedWorldFreezesTheStageButNotThePauseScreen) {
    World().pPlayer = FakePlayer();
    new CProbeTask(World().pEnemyList, "enemy", &log_);
    Press({kit::Key::P});
    // Drops what the probe logged before and during the press, so the counts below cover just the
    // ten paused frames.
    log_.clear();
    const float gameTime = World().GameTime;
    Frames(10);
    EXPECT_EQ(Entries("move ").size(), 0u);
    // One draw for each of the ten frames, and no move.
    EXPECT_EQ(Entries("draw ").size(), 10u);
    EXPECT_FLOAT_EQ(World().GameTime, gameTime);
    World().pPlayer = nullptr;
}

TEST_F(WorldTest, F5TogglesTheFpsLineOnThePress) {
    // Gives the first text drawn that begins with "FPS=", or an empty string if the frame drew
    // none.
    const auto fpsLineShown = [] {
        for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
            if (draw.kind == kit::DrawKind::Text && draw.text.rfind("FPS=", 0) == 0) {
                return draw.text;
            }
        }
        return std::string();
    };
    Frame();
    EXPECT_EQ(fpsLineShown(), "");
    Hold({kit::Key::F5});
    // Held for an even number of frames: a toggle on each would end back at 0, so 1 shows that the
    // press counts once.
    Frames(20);
    EXPECT_EQ(World().FpsView, 1);
    // 0.0168 seconds is shown as 16.8 ms.
    EXPECT_NE(fpsLineShown().find("OneFrameTime=16.8[ms]"), std::string::npos) << fpsLineShown();
    ReleaseAll();
    Frame();
    Hold({kit::Key::F5});
    Frame();
    EXPECT_EQ(World().FpsView, 0);
}

TEST_F(WorldTest, DebugKeysWorkOnlyInADebugBuild) {
    // The flag is a global that outlives the world, so it is kept here and put back at the end for
    // the tests that follow.
    const int debugBuild = g_DebugBuild;
    for (int build : {0, 1}) {
        SCOPED_TRACE(build);
        g_DebugBuild = build;
        // Both values are set again for each build, or the second round would start from what the
        // first left.
        World().CameraFov = 14.0f;
        World().DebugView = 0;
        Hold({kit::Key::Keypad9, kit::Key::F6});
        Frames(10);
        ReleaseAll();
        Frame();
        // The held keypad key widens the view by 1.0 over ten frames, while F6, held just as long,
        // switches the overlay once. Outside a debug build neither changes.
        EXPECT_NEAR(World().CameraFov, build == 1 ? 15.0f : 14.0f, 1e-3f);
        EXPECT_EQ(World().DebugView, build);
    }
    g_DebugBuild = debugBuild;
}

TEST_F(WorldTest, EscapeEndsTheLoopBeforeAnythingMoves) {
    ProbeEveryList();
    // This frame runs as normal; the log is then emptied, so a line in it later could come only
    // from the Escape frame.
    EXPECT_TRUE(Frame());
    log_.clear();
    Hold({kit::Key::Escape});
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(log_.empty());
}

TEST_F(WorldTest, QuitFlagEndsTheLoopAfterThePass) {
    World().QuitFlag = 1;
    ProbeEveryList();
    EXPECT_FALSE(Frame());
    // The frame that ends the loop still draws each of the 21 lists.
    EXPECT_EQ(Entries("draw ").size(), 21u);
}

TEST_F(WorldTest, HeadlessFrameTimeIsOneSixtyHertzRefresh) {
    // Compared exactly, because timings across the tests are worked out from this value: 60 frames
    // make 1.008 seconds.
    EXPECT_EQ(World().OneFrameTime, 0.0168f);
}

TEST_F(WorldTest, DebugOverlayOnTheTitleCountsOnlyTheTitle) {
    new CTitle();
    // Set directly, so the overlay shows without F6 and whatever the build.
    World().DebugView = 1;
    Frame();
    const kit::FrameLog& log = kit::PreviousFrameLog();
    EXPECT_TRUE(DrewText(log, "AllObjCount=1"));
    EXPECT_TRUE(DrewText(log, "pSystemListList=1"));
    for (const char* zero :
         {"pPlayerListCount=0", "pEnemyListCount=0", "pGameSystemList=0", "pScoreList=0"}) {
        EXPECT_TRUE(DrewText(log, zero)) << zero;
    }
    EXPECT_TRUE(DrewText(log, "CameraPosX(x=400.0 y=300.0 z=0.0) CameraFov=14.0"));

    int circleLines = 0;
    float firstX = 0.0f;
    for (const kit::DrawRecord& draw : log.draws) {
        if (draw.kind == kit::DrawKind::Line3D) {
            // Keeps the start of the first line and leaves it alone after that. The 3D lines of
            // the whole frame are counted, so one drawn by anything else would break the 360.
            firstX = circleLines == 0 ? draw.a.x : firstX;
            ++circleLines;
        }
    }
    EXPECT_EQ(circleLines, 360);
    EXPECT_NEAR(firstX - 400.0f, 49.1f, 0.05f);
}

TEST_F(WorldTest, LetterImagesAreOnePerLetterAndTheLetterHigh) {
    for (int i = 0; i < 6; ++i) {
        int w = 0, h = 0;
        ASSERT_EQ(kit::ImageSize(World().hLockOnLetter[i], &w, &h), 0);
        EXPECT_EQ(h, 26);
        // "LOCKON"[i] picks one letter, made into a string to be measured in the font the image
        // should match. Both words have six letters, so one loop serves the two sets.
        EXPECT_EQ(w, kit::TextWidth(World().hFontLetter, std::string(1, "LOCKON"[i])));
        ASSERT_EQ(kit::ImageSize(World().hTargetLetter[i], &w, &h), 0);
        EXPECT_EQ(w, kit::TextWidth(World().hFontLetter, std::string(1, "TARGET"[i])));
    }
}

} // namespace
