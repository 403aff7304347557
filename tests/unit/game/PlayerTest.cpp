// The heroine: steering and the play box, volleys, the motion rules, hits and invincibility, the
// fall into game over, and the CEO options.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "app/TraceWriter.h"
#include "app/WorldHash.h"
#include "flow/GameSystem.h"
#include "player/PlayerCEO.h"
#include "player/PlayerShot.h"

namespace {

// Drives the heroine with held keys and direct calls such as TakeHit, then checks her fields, the
// world's task lists and the log of the finished frame. Most expected numbers follow from a step
// of 0.0168 s: a threshold in seconds is crossed on the first frame whose summed steps reach or
// pass it. Scenes usually start after her one-second entry, during which keys have no effect, and
// that helper also releases keys left over from the case before. Tests that spawn her repeatedly
// clear the world after each case, so that lists and counts start afresh.
constexpr float kDt = 0.0168f;

struct SteeringCase {
    const char* name;
    // An initializer_list only refers to its keys. The table below keeps them alive for the whole
    // run, which a row built from a passing temporary list would not do.
    std::initializer_list<kit::Key> keys;
    float dx, dy, dz; // per frame
};

const float kStride = 75.0f * kDt;
const float kSlowStride = 48.75f * kDt;
// Two keys together keep the same overall speed: 1.26 per frame becomes about 0.89 along each
// axis.
const float kDiagonal = kStride / std::sqrt(2.0f);

const SteeringCase kSteeringCases[] = {
    {"right", {kit::Key::Right}, kStride, 0, 0},
    {"left", {kit::Key::Left}, -kStride, 0, 0},
    {"up", {kit::Key::Up}, 0, kStride, 0},
    {"down", {kit::Key::Down}, 0, -kStride, 0},
    {"up and right", {kit::Key::Up, kit::Key::Right}, kDiagonal, kDiagonal, 0},
    {"down and left", {kit::Key::Down, kit::Key::Left}, -kDiagonal, -kDiagonal, 0},
    {"left and right: right wins", {kit::Key::Left, kit::Key::Right}, kStride, 0, 0},
    {"up and down: down wins", {kit::Key::Up, kit::Key::Down}, 0, -kStride, 0},
    {"C slows her", {kit::Key::C, kit::Key::Right}, kSlowStride, 0, 0},
    {"A: a unit nearer per frame", {kit::Key::A}, 0, 0, -1},
    {"A and B: B wins", {kit::Key::A, kit::Key::B}, 0, 0, 1},
};

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, StepsEachFrameByTheHeldKeys) {
    for (const SteeringCase& c : kSteeringCases) {
        SCOPED_TRACE(c.name);
        // After the entry she is at about x = 375.6, away from the edges of the play box, so no
        // clamping shortens the single step measured here.
        CPlayer& player = SpawnAfterEntry();
        Hold(c.keys);
        const kit::Vec3 before = player.fPos;
        Frame();
        EXPECT_NEAR(player.fPos.x - before.x, c.dx, 1e-4f);
        EXPECT_NEAR(player.fPos.y - before.y, c.dy, 1e-4f);
        EXPECT_NEAR(player.fPos.z - before.z, c.dz, 1e-4f);
        World().ClearAllButSystem();
    }
}

TEST_F(PlayerTest, EntryFliesRightForOneSecondWhateverIsHeld) {
    CPlayer& player = Spawn();
    Hold({kit::Key::Left, kit::Key::Z});
    Frame();
    // Not yet clamped into the play box, which starts at x = 335.
    EXPECT_NEAR(player.fPos.x, 300.0f + kStride, 1e-4f);
    const int frames = FramesUntil([&] { return player.fEntryTime >= 1.0f; }, 200);
    // The frame run before the loop belongs to the entry too. 59 steps make 0.991 s and 60 make
    // 1.008 s, so the entry ends on the 60th.
    EXPECT_EQ(frames + 1, 60);
    EXPECT_NEAR(player.fPos.x, 300.0f + 60 * kStride, 1e-2f);
    EXPECT_EQ(World().pShotList->Count(), 0);
    // From here the keys are hers again.
    const float x = player.fPos.x;
    Frame();
    EXPECT_LT(player.fPos.x, x);
}

// At her starting depth the picture is narrower than the play box: its edges stop her first.
TEST_F(PlayerTest, PlayBoxHoldsHerAfterTheEntry) {
    // 400 is her starting depth. The four checks that follow prove that the screen narrows the box
    // on every side there, so the cases below really test the screen's edges.
    const CPlayer::PlayBox box = CPlayer::PlayBoxAt(400.0f);
    EXPECT_GT(box.fLeft, 335.0f);
    EXPECT_LT(box.fRight, 465.0f);
    EXPECT_GT(box.fBottom, 238.0f);
    EXPECT_LT(box.fTop, 338.0f);
    const struct {
        kit::Key key;
        float x, y;
    } cases[] = {{kit::Key::Right, box.fRight, 300},
                 {kit::Key::Left, box.fLeft, 300},
                 {kit::Key::Up, -1, box.fTop},
                 {kit::Key::Down, -1, box.fBottom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::KeyName(c.key));
        CPlayer& player = SpawnAfterEntry();
        Hold({c.key});
        // 180 frames at 1.26 would carry her about 227 units, more than the full 130 by 100 play
        // box, so she is surely resting against the edge.
        Frames(180);
        // A negative x marks a case that leaves x unchecked. Height is compared in every case:
        // flying sideways must leave it at 300.
        if (c.x > 0) {
            EXPECT_FLOAT_EQ(player.fPos.x, c.x);
        }
        EXPECT_FLOAT_EQ(player.fPos.y, c.y);
        EXPECT_FLOAT_EQ(player.fPos.z, 400.0f);
        World().ClearAllButSystem();
    }
}

TEST_F(PlayerTest, HitPointFollowsHerAndIsPublished) {
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::Up, kit::Key::Left});
    Frames(5);
    EXPECT_FLOAT_EQ(player.fHitPos.x, player.fPos.x + 2.0f);
    EXPECT_FLOAT_EQ(player.fHitPos.y, player.fPos.y + 15.0f);
    const kit::Vec3 screen = kit::WorldToScreen(player.fHitPos);
    EXPECT_FLOAT_EQ(player.scrHitPos.x, screen.x);
    EXPECT_FLOAT_EQ(World().PlayerHitScrPos.y, screen.y);
    EXPECT_FLOAT_EQ(World().PlayerHitPos.x, player.fHitPos.x);
    // The hit box reaches 5 pixels each way from the projected hit point, with the edges cut to
    // whole pixels.
    EXPECT_EQ(player.iHitRect[0], static_cast<int>(screen.x - 5.0f));
    EXPECT_EQ(player.iHitRect[3], static_cast<int>(screen.y + 5.0f));
    EXPECT_EQ(World().pPlayer, &player);
}

// New shots per frame while Z is held from the first frame: a volley on the press, then every
// third frame at 60 Hz, when the held time passes 0.05 s.
TEST_F(PlayerTest, VolleysOnThePressAndEveryThirdFrameWhileHeld) {
    SpawnAfterEntry();
    World().hSeShot = MakeSound("shot");
    Hold({kit::Key::Z});
    std::vector<int> newShots;
    std::vector<int> shotSounds;
    int count = 0;
    for (int i = 0; i < 10; ++i) {
        Frame();
        // This is the change in the list's count, so a shot leaving the screen within these ten
        // frames would lower it.
        newShots.push_back(World().pShotList->Count() - count);
        count = World().pShotList->Count();
        shotSounds.push_back(
            CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeShot));
    }
    // Three steps make 0.0504 s, just past 0.05 s, so volleys fall on frames 0, 3, 6 and 9.
    EXPECT_EQ(newShots, (std::vector<int>{3, 0, 0, 3, 0, 0, 3, 0, 0, 3}));
    // One sound covers the whole volley of three shots.
    EXPECT_EQ(shotSounds, (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
}

TEST_F(PlayerTest, EachPressFiresAtOnce) {
    SpawnAfterEntry();
    for (int press = 1; press <= 3; ++press) {
        Hold({kit::Key::Z});
        Frame();
        // Presses come two frames apart, sooner than the repeat while held would allow, so each
        // volley here is owed to the new press.
        EXPECT_EQ(World().pShotList->Count(), 3 * press);
        ReleaseAll();
        Frame();
    }
}

TEST_F(PlayerTest, VolleyLeavesFromAroundTheHitPoint) {
    CPlayer& player = SpawnAfterEntry();
    // Read before the firing frame. With only Z held she does not move, so this is still the point
    // the volley leaves from.
    const kit::Vec3 hit = player.scrHitPos;
    Hold({kit::Key::Z});
    Frame();
    const float flown = 3000.0f * kDt; // the shot list moves them once in the frame they are fired
    const float expected[3][2] = {{5, -34}, {30, -9}, {5, 16}};
    int i = 0;
    CTaskList& shots = *World().pShotList;
    // The list keeps the firing order, which is the order of the expected rows. It is a ring: the
    // walk ends on coming back to the sentinel.
    for (CTask* task = shots.pSentinel->pNext; task != shots.pSentinel; task = task->pNext, ++i) {
        const auto& shot = static_cast<const CPlayerShot&>(*task);
        EXPECT_NEAR(shot.fPos.x, hit.x + expected[i][0] + flown, 1e-3f);
        EXPECT_FLOAT_EQ(shot.fPos.y, hit.y + expected[i][1]);
        EXPECT_EQ(shot.NoHit, 0);
    }
    EXPECT_EQ(i, 3);
}

TEST_F(PlayerTest, DisabledShotIgnoresZ) {
    CPlayer& player = SpawnAfterEntry();
    player.ShotEnable = 0;
    Hold({kit::Key::Z});
    // With shooting enabled, five frames of holding Z would bring two volleys, on the first and
    // fourth frames.
    Frames(5);
    EXPECT_EQ(World().pShotList->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Motions

struct MotionCase {
    const char* name;
    std::initializer_list<kit::Key> keys;
    // Written straight into HitMotion, so the reaction is asked for without losing a life or
    // becoming invincible.
    int hitMotion;
    int expected; // the first motion she changes to from standing
};

// Taken together, the pairs give one order: X, hit, down, up, right, left, Z, then standing. For
// opposite arrows it agrees with the steering, where down and right win too.
const MotionCase kMotionCases[] = {
    {"Z", {kit::Key::Z}, 0, 1},
    {"hit", {}, 1, 2},
    {"down", {kit::Key::Down}, 0, 3},
    {"up", {kit::Key::Up}, 0, 4},
    {"right", {kit::Key::Right}, 0, 5},
    {"left", {kit::Key::Left}, 0, 6},
    {"X", {kit::Key::X}, 0, 7},
    {"down before up", {kit::Key::Down, kit::Key::Up}, 0, 3},
    {"up before right", {kit::Key::Up, kit::Key::Right}, 0, 4},
    {"right before left", {kit::Key::Right, kit::Key::Left}, 0, 5},
    {"an arrow before Z", {kit::Key::Left, kit::Key::Z}, 0, 6},
    {"hit before arrows", {kit::Key::Down}, 1, 2},
    {"X before a hit and arrows", {kit::Key::X, kit::Key::Down}, 1, 7},
};

TEST_F(PlayerTest, MotionRulesTakeTheFirstThatApplies) {
    for (const MotionCase& c : kMotionCases) {
        SCOPED_TRACE(c.name);
        CPlayer& player = SpawnAfterEntry();
        // She leaves the entry in motion 5, so she must first get back to standing, or the first
        // change seen below would not be the one the keys caused.
        ASSERT_LT(FramesUntil([&] { return player.Motion == 0; }, 300), 300);
        Hold(c.keys);
        player.HitMotion = c.hitMotion;
        FramesUntil([&] { return player.Motion != 0; }, 300);
        EXPECT_EQ(player.Motion, c.expected);
        World().ClearAllButSystem();
    }
}

// A change first runs the current motion back to its start, a step per frame.
TEST_F(PlayerTest, ChangeRewindsTheCurrentMotionFirst) {
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::Up});
    FramesUntil([&] { return player.Motion == 4; }, 300);
    Frames(10);
    const float time = player.fMotionTime;
    Hold({kit::Key::Down});
    Frame();
    EXPECT_EQ(player.Motion, 4);
    EXPECT_NEAR(player.fMotionTime, time - player.fMotionStep, 1e-4f);
    const int frames = FramesUntil([&] { return player.Motion == 3; }, 300);
    // The frame run before the loop already took one step back, hence the added one. The tolerance
    // of one frame covers a last step that is only partly used.
    EXPECT_NEAR(frames + 1, time / player.fMotionStep, 1.0f);
    EXPECT_FLOAT_EQ(player.fMotionTime, 0.0f);
}

TEST_F(PlayerTest, HitReactionPlaysOutThenStands) {
    CPlayer& player = SpawnAfterEntry();
    player.HitMotion = 1;
    FramesUntil([&] { return player.Motion == 2; }, 300);
    ASSERT_EQ(player.Motion, 2);
    FramesUntil([&] { return player.HitMotion == 0; }, 600);
    // HitMotion is cleared on the frame that reaches the end of the reaction. She is still in
    // motion 2 then and has yet to rewind before standing.
    EXPECT_FLOAT_EQ(player.fMotionTime, player.fMotionTotal);
    FramesUntil([&] { return player.Motion != 2; }, 600);
    EXPECT_EQ(player.Motion, 0);
}

TEST_F(PlayerTest, ReleasingXWithoutLocksReturnsToStanding) {
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::X});
    FramesUntil([&] { return player.Motion == 7; }, 300);
    Frames(200);
    EXPECT_FLOAT_EQ(player.fMotionTime, player.fMotionTotal); // the lock-on pose holds its last frame
    ReleaseAll();
    FramesUntil([&] { return player.Motion != 7; }, 600);
    EXPECT_EQ(player.Motion, 0);
}

// Downed for good during the boss event, the pose loops between 10 and 30; raised again, it runs
// out and she stands.
TEST_F(PlayerTest, DownedPoseLoopsUntilRevived) {
    CPlayer& player = SpawnAfterEntry();
    // With this flag set, the seventh hit sets EventDead instead of Dead, so she stays in the
    // world and can be raised again.
    player.eventflag = 1;
    for (int hit = 0; hit < 7; ++hit) {
        player.TakeHit();
    }
    ASSERT_EQ(player.EventDead, 1);
    EXPECT_EQ(player.Dead, 0);
    FramesUntil([&] { return player.Motion == 9; }, 600);
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Frame();
        highest = std::max(highest, player.fMotionTime);
    }
    EXPECT_LT(highest, 30.0f);
    EXPECT_GE(player.fMotionTime, 10.0f);
    // Raising her life is all that is needed to revive her. The pose then leaves its loop, and
    // EventDead clears on its own once she is done with it.
    player.iLife = 6;
    FramesUntil([&] { return player.EventDead == 0; }, 600);
    EXPECT_EQ(player.Motion, 0);
    EXPECT_EQ(player.HitMotion, 0);
}

// ---------------------------------------------------------------------------------------------
// Hits

TEST_F(PlayerTest, SixHitsLeaveHerFlyingAndTheSeventhBringsHerDown) {
    for (int eventflag = 0; eventflag <= 1; ++eventflag) {
        SCOPED_TRACE(eventflag == 1 ? "during the boss event" : "in play");
        CPlayer& player = SpawnAfterEntry();
        player.eventflag = eventflag;
        for (int hit = 1; hit <= 7; ++hit) {
            const int flashes = World().pPlayerCrashList->Count();
            // Called again with no frame between, although she is invincible from the first hit
            // on: TakeHit itself does not look at Invincible, so every call costs a life.
            player.TakeHit();
            // She starts with 6, and 0 still flies; only -1 brings her down. That last hit makes
            // no flash.
            EXPECT_EQ(player.iLife, hit < 7 ? 6 - hit : -1);
            EXPECT_EQ(player.Invincible, 1);
            EXPECT_EQ(player.HitMotion, 1);
            EXPECT_EQ(World().pPlayerCrashList->Count() - flashes, hit < 7 ? 1 : 0);
        }
        EXPECT_EQ(player.Dead, 1 - eventflag);
        EXPECT_EQ(player.EventDead, eventflag);
        World().ClearAllButSystem();
    }
}

TEST_F(PlayerTest, InvincibilityBlinksForThreeSeconds) {
    CPlayer& player = SpawnAfterEntry();
    player.TakeHit();
    std::vector<int> blinks;
    const int frames = FramesUntil(
        [&] {
            // FramesUntil tests its condition before each frame, so the first entry is the state
            // right after the hit and each later one follows a frame.
            blinks.push_back(player.iBlinkCount);
            return player.Invincible == 0;
        },
        400);
    // 3 / 0.0168 is 178.6, so the 179th frame is the first past the limit.
    EXPECT_EQ(frames, 179); // the first frame past 3 s
    // The blink phase turns every third frame.
    EXPECT_EQ(std::vector<int>(blinks.begin(), blinks.begin() + 7), (std::vector<int>{0, 0, 0, 1, 1, 1, 0}));
}

int MarkerDraws() {
    int count = 0;
    for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
        count += draw.kind == kit::DrawKind::ImageRotated && draw.handle == g_pWorld->hImgOruHitLoop ? 1 : 0;
    }
    return count;
}

TEST_F(PlayerTest, MarkerIsHiddenWhileInvincible) {
    CPlayer& player = SpawnAfterEntry();
    // Without the picture the handle is -1 and counting draws by handle would prove nothing, so
    // the test stops here.
    ASSERT_NE(World().hImgOruHitLoop, -1) << "the pictures are built with the assets target";
    Frame();
    EXPECT_EQ(MarkerDraws(), 1);
    player.TakeHit();
    Frame();
    EXPECT_EQ(MarkerDraws(), 0);
    FramesUntil([&] { return player.Invincible == 0; }, 400);
    // The loop ends right after the frame that cleared Invincible. One more frame gives a log
    // drawn entirely with the flag off.
    Frame();
    EXPECT_EQ(MarkerDraws(), 1);
}

TEST_F(PlayerTest, FallsOutOfThePictureIntoGameOverOnce) {
    CPlayer& player = SpawnAfterEntry();
    for (int hit = 0; hit < 7; ++hit) {
        player.TakeHit();
    }
    Hold({kit::Key::Z, kit::Key::Up});
    Frame();
    EXPECT_EQ(World().pShotList->Count(), 0); // no keys for the dead
    // Waits on the world's list and not on her: once she has fallen out she is no longer
    // published, and nothing below reads her.
    const int frames = FramesUntil([&] { return World().pGameSystemList->Count() > 0; }, 600);
    EXPECT_LT(frames, 600);
    EXPECT_EQ(World().pPlayer, nullptr);
    const auto& screen = static_cast<const CGameSystem&>(*World().pGameSystemList->pSentinel->pNext);
    EXPECT_EQ(screen.Mode, CGameSystem::kModeGameOver);
}

TEST_F(PlayerTest, FallAcceleratesToAHundredUnitsPerSecond) {
    CPlayer& player = SpawnAfterEntry();
    for (int hit = 0; hit < 7; ++hit) {
        player.TakeHit();
    }
    Frames(30);
    // Half a second of falling: 30 steps make 0.504 s, so the speed is -50.4.
    EXPECT_NEAR(player.fFallSpeed, -100.0f * 30 * kDt, 1e-3f);
    Frames(40);
    // 70 steps would give -117.6 without the limit.
    EXPECT_FLOAT_EQ(player.fFallSpeed, -100.0f);
}

// ---------------------------------------------------------------------------------------------
// Options

TEST_F(PlayerTest, OptionsSpreadToEighteenAndCircleHer) {
    CPlayer& player = SpawnAfterEntry();
    ASSERT_NE(player.pCEO[0], nullptr);
    Hold({kit::Key::C});
    Frame();
    EXPECT_NEAR(player.fOptionRadius, 100.0f * kDt, 1e-4f);
    // At 1.68 per frame the radius reaches 18 on the eleventh frame, so 21 frames in all leave it
    // resting at the limit.
    Frames(20);
    EXPECT_FLOAT_EQ(player.fOptionRadius, 18.0f);
    for (const CPlayerCEO* option : player.pCEO) {
        EXPECT_EQ(option->Active, 1);
        const float ahead = option->fPos.x - player.fHitPos.x;
        const float dy = option->fPos.y - player.fHitPos.y;
        const float dz = option->fPos.z - player.fHitPos.z;
        // The angle splits the radius of 18 into about 10 ahead of her hit point and a ring of
        // about 15 around her line of flight, in the plane of y and z.
        EXPECT_NEAR(ahead, 18.0f * std::cos(0.98262f), 1e-3f);
        EXPECT_NEAR(std::sqrt(dy * dy + dz * dz), 18.0f * std::sin(0.98262f), 1e-3f);
        const kit::Vec3 screen = kit::WorldToScreen(option->fPos);
        EXPECT_FLOAT_EQ(option->scrPos.x, screen.x);
    }
    // A third of a turn apart.
    const kit::Vec3 a = player.pCEO[0]->fPos, b = player.pCEO[1]->fPos;
    EXPECT_NEAR(std::hypot(a.y - b.y, a.z - b.z), 18.0f * std::sin(0.98262f) * std::sqrt(3.0f), 1e-2f);
}

TEST_F(PlayerTest, OptionsStayOutUntilTheRingHasClosed) {
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::C});
    Frames(20);
    ReleaseAll();
    Frames(10); // 18 - 10 x 1.68 = 1.2 left
    EXPECT_NEAR(player.fOptionRadius, 1.2f, 1e-3f);
    EXPECT_EQ(player.pCEO[2]->Active, 1);
    // The eleventh step would take the radius to about -0.5. It stops at 0 instead, and the
    // options go inactive in that same frame.
    Frame();
    EXPECT_FLOAT_EQ(player.fOptionRadius, 0.0f);
    EXPECT_EQ(player.pCEO[2]->Active, 0);
}

TEST_F(PlayerTest, VolleyAddsAShotPerDeployedOption) {
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::C});
    Frames(20);
    // Read before the firing frame, because the shot is expected to leave from where the option
    // was then.
    const kit::Vec3 lastOption = player.pCEO[2]->scrPos;
    Hold({kit::Key::C, kit::Key::Z});
    Frame();
    EXPECT_EQ(World().pShotList->Count(), 6);
    // Shots join at the end of the list, the options' after her own three, so the entry before the
    // sentinel came from the last option.
    const auto& last = static_cast<const CPlayerShot&>(*World().pShotList->pSentinel->pPrev);
    EXPECT_FLOAT_EQ(last.fPos.y, lastOption.y - 9.0f);
}

TEST_F(PlayerTest, WithoutTheCeoModelThereAreNoOptions) {
    // Set before she is created, because the options are made along with her.
    World().CeoModelOn = 0;
    CPlayer& player = SpawnAfterEntry();
    EXPECT_EQ(player.pCEO[0], nullptr);
    Hold({kit::Key::C, kit::Key::Z});
    Frames(3);
    // Three frames hold a single volley, and C adds nothing to it.
    EXPECT_EQ(World().pShotList->Count(), 3);
    EXPECT_FLOAT_EQ(player.fOptionRadius, 0.0f);
    EXPECT_EQ(World().pPlayerList->Count(), 1);
}

// A model that failed to load gives motions of no length; nothing may stall or divide by them.
TEST_F(PlayerTest, RunsWithoutHerModel) {
    World().hModelOru = -1;
    CPlayer& player = SpawnAfterEntry();
    Hold({kit::Key::Right, kit::Key::Z});
    Frames(3);
    EXPECT_EQ(player.Motion, 5);
    player.TakeHit();
    Frames(3);
    // A reaction of no length is over as soon as it starts, so the flag must clear within a few
    // frames instead of waiting for an end that never comes.
    EXPECT_EQ(player.HitMotion, 0);
    EXPECT_TRUE(std::isfinite(player.fMotionTime));
}

// ---------------------------------------------------------------------------------------------
// Trace and world hash

std::string TraceLine(const std::string& path) {
    {
        // The inner block ends the writer's life before the file is opened for reading, so nothing
        // it still holds is missed.
        CTraceWriter trace;
        EXPECT_TRUE(trace.Open(path));
        trace.Write(1, *g_pWorld, {});
    }
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

TEST_F(PlayerTest, TraceAndHashFollowHer) {
    const std::string path = (Scratch() / "trace.jsonl").string();
    EXPECT_NE(TraceLine(path).find("\"player\":null"), std::string::npos);
    CPlayer& player = SpawnAfterEntry();
    player.TakeHit();
    // The same path is used again and only the first line is read back, so opening a trace must
    // start the file afresh, or the earlier line without a player would be found.
    const std::string line = TraceLine(path);
    char pos[64];
    // Nine significant digits tell any two float values apart, so the text matches only if the
    // trace wrote exactly her position.
    std::snprintf(pos, sizeof pos, "\"player\":{\"pos\":[%.9g,%.9g,400]", player.fPos.x, player.fPos.y);
    EXPECT_NE(line.find(pos), std::string::npos) << line;
    // No frame has run since the hit: life and invincibility change at once, while the motion is
    // still 5 from the entry.
    EXPECT_NE(line.find("\"life\":5,\"motion\":5,\"dead\":0,\"eventdead\":0,\"invincible\":1,\"eventflag\":0,"
                        "\"centerflag\":0,\"hits\":0,\"lasthit\":null}"),
              std::string::npos)
        << line;
    const uint64_t before = WorldHash(World());
    player.iLife = 4;
    EXPECT_NE(WorldHash(World()), before);
}

} // namespace
