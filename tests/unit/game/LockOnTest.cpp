// The lock-on sight, its locks and the markers: catching enemies under the circle, the wait between
// locks on one enemy, slots and their limit, steering, launch on release, the crash, and what an
// enemy's going or a world reset leaves behind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "LockOnFixture.h"
#include "app/TraceWriter.h"
#include "app/WorldHash.h"

namespace {

constexpr float kDt = 0.0168f;

class LockOnTest : public LockOnFixture {};

TEST_F(LockOnTest, SightRestsInvisibleOnHerUntilXGrowsItInAFifthOfASecond) {
    CLockOnSight& sight = Sight();
    Frame();
    EXPECT_EQ(sight.iActive, 0);
    EXPECT_EQ(sight.fScale, 0.0f);
    EXPECT_EQ(sight.fPos.x, player_->scrHitPos.x);
    EXPECT_EQ(sight.fPos.y, player_->scrHitPos.y);
    Hold({kit::Key::X});
    const int frames = FramesUntil([&] { return sight.fScale == 1.0f; }, 60);
    EXPECT_EQ(frames, 12); // 0.2 s of 0.0168 s frames
    EXPECT_NEAR(sight.fAngle, 12 * kDt * 360.0f, 1e-3f);
    ReleaseAll();
    Frame();
    EXPECT_EQ(sight.fScale, 0.0f);
    EXPECT_EQ(sight.fAngle, 0.0f);
}

// The catch circle is strict: an enemy exactly on it stays free. Screen x near 380 plus 100.5 stays
// below 512, so the distance is exact in single precision.
TEST_F(LockOnTest, CatchCircleIsStrict) {
    struct Case {
        float dx, dy;
        bool locked;
    };
    const Case cases[] = {{100.4f, 0.0f, true}, {100.5f, 0.0f, false}, {0.0f, -100.5f, false},
                          {71.0f, 71.0f, true}, {71.1f, 71.1f, false}, {0.0f, 0.0f, true}};
    OpenSight();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        CEnemy01& enemy = Enemy(397.0f, 300.0f);
        AimSightAt(enemy.scrHitPos.x + c.dx, enemy.scrHitPos.y + c.dy);
        Frame();
        EXPECT_EQ(enemy.iLockNum, c.locked ? 1 : 0);
        enemy.ReleaseLocks();
        enemy.fHP = 0.0f;
        enemy.iScoreFlag = 0;
        Frames(2);
    }
}

// A large enemy resting under the sight takes its four locks a fifth of a second apart, in the
// lowest slots; only the first makes the marker, the others draw their own rings.
TEST_F(LockOnTest, OneEnemyTakesALockEveryFifthOfASecondUpToItsMaximum) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    ASSERT_EQ(enemy.iLockMax, 4);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    std::vector<int> lockFrames;
    for (int frame = 0; frame < 120; ++frame) {
        const int before = enemy.iLockNum;
        Frame();
        if (enemy.iLockNum > before) {
            lockFrames.push_back(frame);
        }
    }
    ASSERT_EQ(lockFrames.size(), 4u);
    for (size_t i = 1; i < lockFrames.size(); ++i) {
        EXPECT_EQ(lockFrames[i] - lockFrames[i - 1], 12) << "0.2 s between locks";
    }
    for (int s = 0; s < 4; ++s) {
        ASSERT_NE(Sight().pLockOnSlot[s], nullptr);
        EXPECT_EQ(Sight().pLockOnSlot[s]->pTarget, &enemy);
        EXPECT_EQ(Sight().pLockOnSlot[s]->iDrawRing, s == 0 ? 0 : 1);
    }
    EXPECT_EQ(Sight().pLockOnSlot[4], nullptr);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(enemy.pLockOnTarget, Markers()[0]);
    EXPECT_EQ(World().LockOnCount, 4);
}

// Twenty small enemies under the sight: sixteen are locked in one frame and the rest wait; a slot
// freed by an enemy's going is the next one filled.
TEST_F(LockOnTest, SixteenLocksAndNoMoreLowestFreeSlotFirst) {
    std::vector<CEnemy01*> enemies;
    for (int i = 0; i < 20; ++i) {
        enemies.push_back(
            &Enemy(432.0f + static_cast<float>(i % 5) * 3.0f, 294.0f + static_cast<float>(i / 5) * 3.0f));
    }
    OpenSight();
    AimSightAt(enemies[12]->scrHitPos.x, enemies[12]->scrHitPos.y);
    Frame();
    EXPECT_EQ(World().LockOnCount, 16);
    EXPECT_EQ(Sight().CountLocks(), 16);
    EXPECT_EQ(Sight().FindFreeSlot(), -1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(enemies[i]->iLockNum, i < 16 ? 1 : 0) << "enemies are locked in list order";
    }
    // The enemy in slot 3 goes; the next free slot is 3, taken by the first enemy still waiting.
    CEnemy01* gone = enemies[3];
    ASSERT_EQ(Sight().pLockOnSlot[3]->pTarget, gone);
    gone->fHP = 0.0f;
    gone->iScoreFlag = 0;
    Frame();
    ASSERT_NE(Sight().pLockOnSlot[3], nullptr);
    EXPECT_EQ(Sight().pLockOnSlot[3]->pTarget, enemies[16]);
    EXPECT_EQ(World().LockOnCount, 16);
}

struct SteerCase {
    const char* name;
    std::initializer_list<kit::Key> keys;
    float dx, dy; // pixels per frame
};

TEST_F(LockOnTest, ArrowKeysSteerTheSightWhileSheHoldsStill) {
    const float s = 1200.0f * kDt;
    const float d = s / std::sqrt(2.0f);
    const SteerCase cases[] = {
        {"up", {kit::Key::Up}, 0, -s},
        {"down", {kit::Key::Down}, 0, s},
        {"up and down: down wins", {kit::Key::Up, kit::Key::Down}, 0, s},
        {"left and right: right wins", {kit::Key::Left, kit::Key::Right}, s, 0},
        {"up and right", {kit::Key::Up, kit::Key::Right}, d, -d},
        {"down and left", {kit::Key::Down, kit::Key::Left}, -d, d},
    };
    OpenSight();
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        AimSightAt(400.0f, 300.0f);
        std::vector<kit::Key> keys(c.keys);
        keys.push_back(kit::Key::X);
        uint32_t mask = 0;
        for (kit::Key key : keys) {
            mask |= 1u << static_cast<int>(key);
        }
        kit::SetOverrideKeys(mask);
        const kit::Vec3 herBefore = player_->fPos;
        Frame();
        EXPECT_NEAR(Sight().fPos.x - 400.0f, c.dx, 1e-3f);
        EXPECT_NEAR(Sight().fPos.y - 300.0f, c.dy, 1e-3f);
        EXPECT_EQ(player_->fPos.x, herBefore.x);
        EXPECT_EQ(player_->fPos.y, herBefore.y);
    }
    // The centre may rest on the screen's edges.
    Hold({kit::Key::X, kit::Key::Left, kit::Key::Up});
    Frames(60);
    EXPECT_EQ(Sight().fPos.x, 0.0f);
    EXPECT_EQ(Sight().fPos.y, 0.0f);
    Hold({kit::Key::X, kit::Key::Right, kit::Key::Down});
    Frames(60);
    EXPECT_EQ(Sight().fPos.x, 800.0f);
    EXPECT_EQ(Sight().fPos.y, 600.0f);
}

TEST_F(LockOnTest, SightTicksTenTimesASecondWhileHeld) {
    OpenSight();
    int ticks = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        ticks += CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeLockOnSight);
    }
    EXPECT_NEAR(ticks, 120 * kDt / 0.1f, 1.5);
}

// Release launches one missile per held lock in slot order from her hit point on screen, empties
// every slot in that frame and starts her release pose; the markers stay on their enemies.
TEST_F(LockOnTest, ReleaseLaunchesAMissilePerLockInSlotOrder) {
    CEnemy01& a = Enemy(430.0f, 290.0f);
    CEnemy01& b = Enemy(440.0f, 300.0f);
    CEnemy01& c = Enemy(450.0f, 310.0f);
    OpenSight();
    FramesUntil([&] { return player_->Motion == 7; }, 60); // the lock-on pose, after the rewind
    AimSightAt(b.scrHitPos.x, b.scrHitPos.y);
    Frame();
    ASSERT_EQ(World().LockOnCount, 3);
    ReleaseAll();
    Frame();
    EXPECT_EQ(World().LockOnCount, 0);
    EXPECT_EQ(Sight().CountLocks(), 0);
    EXPECT_EQ(player_->Motion, 8);
    EXPECT_EQ(player_->ReleaseMotion, 1);
    EXPECT_TRUE(Locks().empty()) << "released locks end in the same frame";
    EXPECT_EQ(Markers().size(), 3u);
    const std::vector<CSideWinder*> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 3u);
    const CEnemy01* targets[] = {&a, &b, &c};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(missiles[s]->iSlot, s);
        EXPECT_EQ(missiles[s]->pTarget, targets[s]);
        EXPECT_EQ(missiles[s]->fPos.z, player_->scrHitPos.z);
        EXPECT_GE(missiles[s]->fPos.x, player_->scrHitPos.x - 50.0f);
        EXPECT_LT(missiles[s]->fPos.x, player_->scrHitPos.x + 50.0f);
    }
    EXPECT_EQ(a.iLockNum, 1) << "each missile carries its lock";
}

TEST_F(LockOnTest, ATapOfXWithNothingCaughtLaunchesNothing) {
    Hold({kit::Key::X});
    Frame();
    ReleaseAll();
    Frames(2);
    EXPECT_TRUE(Missiles().empty());
    EXPECT_NE(player_->Motion, 8);
}

// Her crash with locks held launches nothing; markers go at once and the next heroine's sight is
// empty.
TEST_F(LockOnTest, CrashingWithLocksHeldLaunchesNothing) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frames(13);
    ASSERT_EQ(World().LockOnCount, 2);
    player_->iLife = 0;
    player_->Invincible = 0;
    player_->TakeHit();
    ASSERT_EQ(player_->Dead, 1);
    Frame();
    EXPECT_EQ(player_->pSight, nullptr);
    EXPECT_TRUE(Missiles().empty());
    EXPECT_EQ(World().pLockOn->Count(), 0);
    EXPECT_EQ(World().pLockOnSightList->Count(), 0);
    EXPECT_EQ(enemy.pLockOnTarget, nullptr);
    EXPECT_EQ(World().LockOnCount, 0);
    ReleaseAll();
    World().pPlayerList->Clear();
    CPlayer& next = Spawn();
    ASSERT_NE(next.pSight, nullptr);
    EXPECT_EQ(next.pSight->CountLocks(), 0);
    Frame();
    EXPECT_EQ(World().LockOnCount, 0);
}

// Two sight locks, one missile and the marker on one enemy: its release clears them all.
TEST_F(LockOnTest, AnEnemysReleaseLeavesNothingPointingAtIt) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frames(13);
    ASSERT_EQ(enemy.iLockNum, 2);
    CSideWinder* missile = new CSideWinder(&enemy, player_->scrHitPos, 5);
    enemy.iLockNum += 1;
    CEnemyLockOnTarget* marker = enemy.pLockOnTarget;
    ASSERT_NE(marker, nullptr);
    enemy.ReleaseLocks();
    EXPECT_EQ(enemy.iLockNum, 0);
    EXPECT_EQ(Sight().CountLocks(), 0);
    EXPECT_EQ(missile->pTarget, nullptr);
    EXPECT_EQ(marker->pTarget, nullptr);
    EXPECT_EQ(enemy.pLockOnTarget, nullptr);
    Frame();
    EXPECT_EQ(World().pLockOn->Count(), 0);
}

// Whatever ends an enemy while it is locked, marked or targeted, nothing is left pointing at it
// (the sanitizer build runs this too).
TEST_F(LockOnTest, EnemiesThatDieOrEscapeWhileLockedLeaveNothingBehind) {
    for (const bool escapes : {false, true}) {
        SCOPED_TRACE(escapes ? "escapes" : "destroyed");
        CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
        OpenSight();
        AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
        Frames(13);
        ReleaseAll();
        Frame(); // two missiles away
        Hold({kit::Key::X});
        AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
        FramesUntil([&] { return Sight().CountLocks() == 2; }, 40); // and two more locks
        ASSERT_EQ(Missiles().size(), 2u);
        ASSERT_EQ(Sight().CountLocks(), 2);
        if (escapes) {
            enemy.iInView = 1;
            enemy.fPos.x = 900.0f; // far beyond even a marked enemy's margin
        } else {
            enemy.fHP = 0.0f;
        }
        const CEnemy* gone = &enemy; // only compared from here on
        Frame();
        const std::vector<CEnemy01*> left = TasksOf<CEnemy01>(*World().pEnemyList);
        ASSERT_EQ(std::count(left.begin(), left.end(), gone), 0);
        for (const CLockOn* lock : Sight().pLockOnSlot) {
            EXPECT_TRUE(lock == nullptr || lock->pTarget != gone);
        }
        for (const CLockOn* lock : Locks()) {
            EXPECT_NE(lock->pTarget, gone);
        }
        for (const CEnemyLockOnTarget* marker : Markers()) {
            EXPECT_NE(marker->pTarget, gone);
        }
        for (const CSideWinder* missile : Missiles()) {
            EXPECT_NE(missile->pTarget, gone);
        }
        World().ClearAllButSystem();
        ReleaseAll();
        SpawnAfterEntry();
    }
}

// The world clears the locks before the sights: the sight must not touch the deleted locks.
TEST_F(LockOnTest, AWorldResetWithLocksHeldIsClean) {
    for (int i = 0; i < 4; ++i) {
        Enemy(436.0f + static_cast<float>(i) * 4.0f, 300.0f);
    }
    OpenSight();
    AimSightAt(640.0f, 300.0f);
    Frame();
    ASSERT_EQ(World().LockOnCount, 4);
    World().ClearAllButGameSystem();
    EXPECT_EQ(World().AllObjCount(), 0);
}

// The marker's rings open in 0.2 s with the letters hidden, also in the frame the inner ring fills;
// from the next frame the letters fade in and settle into a pulse between about 67 and 187.
TEST_F(LockOnTest, MarkerOpensThenFadesInAndPulses) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    CEnemyLockOnTarget& marker = *enemy.pLockOnTarget;
    std::vector<int> alphas{marker.iAlpha};
    std::vector<float> inner{marker.fInnerRadius};
    for (int i = 0; i < 14; ++i) {
        Frame();
        alphas.push_back(marker.iAlpha);
        inner.push_back(marker.fInnerRadius);
    }
    const int filled = static_cast<int>(std::find(inner.begin(), inner.end(), 90.0f) - inner.begin());
    EXPECT_EQ(filled, 11) << "90 / (0.0168 / 0.2 * 90) frames";
    for (int i = 0; i <= filled; ++i) {
        EXPECT_EQ(alphas[i], 0) << "frame " << i;
    }
    EXPECT_EQ(alphas[filled + 1], 25);
}

TEST_F(LockOnTest, MarkerPulseSettlesAndHidesItsLettersUntilOpen) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    CEnemyLockOnTarget& marker = *enemy.pLockOnTarget;
    auto letterDraws = [&] {
        int count = 0;
        for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
            count +=
                draw.handle == World().hLockOnLetter[0] || draw.handle == World().hTargetLetter[5] ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(letterDraws(), 0);
    int lo = 255, hi = 0;
    for (int i = 0; i < 180; ++i) {
        Frame();
        if (i >= 120) {
            lo = std::min(lo, marker.iAlpha);
            hi = std::max(hi, marker.iAlpha);
            EXPECT_EQ(letterDraws(), 2);
        }
    }
    EXPECT_NEAR(lo, 67, 2);
    EXPECT_NEAR(hi, 187, 2);
}

// Rings start at the farthest screen corner and lose a twentieth of that each frame down to 20.
TEST_F(LockOnTest, RingsConvergeFromTheFarthestCornerInTwentyFrames) {
    struct Case {
        kit::Vec3 at;
        float start;
    };
    const Case cases[] = {{{400.0f, 300.0f, 0.5f}, 500.0f},
                          {{0.0f, 0.0f, 0.5f}, 1000.0f},
                          {{800.0f, 100.0f, 0.5f}, std::sqrt(800.0f * 800.0f + 500.0f * 500.0f)}};
    for (const Case& c : cases) {
        EXPECT_NEAR(FarthestCornerDistance(c.at), c.start, 1e-3f);
    }
    CEnemy01& enemy = Enemy(440.0f, 300.0f, kLargeGreen);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    const CEnemyLockOnTarget& marker = *enemy.pLockOnTarget;
    const float start = FarthestCornerDistance(enemy.scrHitPos);
    EXPECT_NEAR(marker.fRadiusLog[0], start * 19.0f / 20.0f, 1e-2f);
    EXPECT_NEAR(marker.fRadiusLog[1], start, 1e-3f);
    Frames(19);
    EXPECT_EQ(marker.fRadiusLog[0], 20.0f);
    EXPECT_GT(marker.fRadiusLog[14], 20.0f);
}

TEST_F(LockOnTest, TraceAndHashFollowTheSight) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f);
    const std::string path = (Scratch() / "trace.jsonl").string();
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    const uint64_t locked = WorldHash(World());
    {
        CTraceWriter trace;
        ASSERT_TRUE(trace.Open(path));
        trace.Write(1, World(), {});
    }
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    char expected[96];
    std::snprintf(expected, sizeof expected, "\"sight\":{\"active\":1,\"pos\":[%.9g,%.9g],\"locks\":1}",
                  Sight().fPos.x, Sight().fPos.y);
    EXPECT_NE(line.find(expected), std::string::npos) << line;
    Sight().EmptySlot(0);
    EXPECT_NE(WorldHash(World()), locked);
}

} // namespace
