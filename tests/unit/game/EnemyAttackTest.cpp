// The attack kinds: each volley's bullets (kind, speed and heading about the aim), the rhythm of
// volleys, starting and stopping, one-off volleys and the sweep.
#include <algorithm>
#include <cmath>

#include "EnemyFixture.h"
#include "effect/Bullet01.h"
#include "effect/Bullet02.h"
#include "weapon/HomingLaser.h"
#include "weapon/HomingLaserList.h"

namespace {

// Checks what an enemy's attack fires by calling its Update() directly, outside the game's frames,
// and reading bullets and lasers back from World().pEnemyBulletList. Since only the attack is
// updated, the bullets stay where they were fired and the list just grows, so tests clear it or
// compare its size before and after. Most tests stop the attack, choose a kind and start it again,
// because a fresh start fires on the very next update. Angles are in degrees, mostly measured from
// the line to the heroine, and kDt is the time one update adds to the attack's clocks.
constexpr float kDt = 0.0168f;

// Serves both as an expected bullet and as one read back. Kind and speed are compared exactly, the
// angle within a small tolerance.
struct Shot {
    int kind; // 0 CBullet01, 1 CBullet02
    float speed;
    float angle; // about the aim, or absolute for the rings
};

// Orders by kind, then speed, then angle, so that fired and expected bullets can be compared one
// by one whatever order the attack made them in.
bool operator<(const Shot& a, const Shot& b) {
    if (a.kind != b.kind) {
        return a.kind < b.kind;
    }
    if (a.speed != b.speed) {
        return a.speed < b.speed;
    }
    return a.angle < b.angle;
}

// Gives 72 bullets: 18 directions 20 degrees apart, each at four speeds. When staggered, each
// slower bullet turns 5 degrees further, so direction 40 holds 300 at 40, 250 at 45, 200 at 50 and
// 150 at 55.
std::vector<Shot> Ring(int kind, bool staggered) {
    std::vector<Shot> shots;
    const float speeds[4] = {300.0f, 250.0f, 200.0f, 150.0f};
    for (int i = 0; i < 18; ++i) {
        for (int k = 0; k < 4; ++k) {
            shots.push_back({kind, speeds[k], 20.0f * i + (staggered ? 5.0f * k : 0.0f)});
        }
    }
    return shots;
}

// Also 72 bullets, all at speed 500, with the two kinds alternating every 5 degrees. The angles
// run up to 355, so the test folds them with AngleBetween before sorting.
std::vector<Shot> DenseRing() {
    std::vector<Shot> shots;
    for (int i = 0; i < 36; ++i) {
        shots.push_back({0, 500.0f, 10.0f * i});
        shots.push_back({1, 500.0f, 10.0f * i + 5.0f});
    }
    return shots;
}

// The segments do not include the anchor. In a laser read back from the game the field stays 0,
// because segments are counted over the whole list by Segments().
struct Laser {
    int type;
    float angle; // about the aim
    int segments;
};

// One-off volleys have a numbering of their own: kind 6 fires a fan of four when started, but a
// full ring when fired once. A kind therefore means something only together with oneOff.
struct VolleyCase {
    int kind;
    bool oneOff;
    bool absolute; // ring angles do not follow the aim
    std::vector<Shot> shots;
    std::vector<Laser> lasers;
};

class EnemyAttackTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        enemy_ = Spawn(400.0f, 300.0f, 10, 0);
        PlayerHitAt(380.0f, 260.0f);
    }

    // Worked out anew on each call, so it follows the heroine if a test moves her.
    float Aim() const { return AimAt(enemy_->scrPos); }

    // The bullets made so far, as (kind, speed, heading about the aim or absolute), sorted.
    std::vector<Shot> Fired(bool absolute) const {
        std::vector<Shot> shots;
        for (CBullet* bullet : Bullets()) {
            EXPECT_EQ(bullet->fPos.x, enemy_->scrPos.x);
            EXPECT_EQ(bullet->fPos.y, enemy_->scrPos.y);
            // Rings are compared by their raw heading; the rest by their signed turn from the aim,
            // which does not depend on where the heroine stands.
            const float angle = absolute ? bullet->fAngle : AngleBetween(bullet->fAngle, Aim());
            shots.push_back({bullet->iKind, bullet->fSpeed, angle});
        }
        std::sort(shots.begin(), shots.end());
        return shots;
    }

    // The lasers made so far, in firing order.
    std::vector<Laser> Lasers() const {
        std::vector<Laser> lasers;
        for (CHomingLaserList* laser : TasksOf<CHomingLaserList>(*World().pEnemyBulletList)) {
            lasers.push_back({laser->iType, AngleBetween(laser->fInitAngle, Aim()), 0});
        }
        return lasers;
    }

    // Counts the pieces of all lasers together, anchors included, so only the total of a volley
    // can be checked.
    static int Segments() {
        return static_cast<int>(TasksOf<CHomingLaser>(*World().pEnemyBulletList).size());
    }

    // The update numbers, counted from 1, on which straight bullets came.
    std::vector<int> VolleyUpdates(int updates) {
        // A volley shows as growth in the number of straight bullets, so lasers are not noticed.
        // Numbering starts again at 1 on each call, but the attack's clocks carry on from the last
        // one.
        std::vector<int> at;
        for (int i = 1; i <= updates; ++i) {
            const size_t before = Bullets().size();
            enemy_->pAttack->Update();
            if (Bullets().size() > before) {
                at.push_back(i);
            }
        }
        return at;
    }

    CEnemy01* enemy_ = nullptr;
};

TEST_F(EnemyAttackTest, EachKindsVolley) {
    // Kind 14 adds 15 times the cosine of the sweep to its outer bullets: at sweep 0 the ones at
    // 30 and 60 degrees go out at 45 and 75, while the middle one stays on the aim.
    const float c14 = 15.0f; // the sweeps' cosine is 1 at the start
    // Laser angles may be written past 180: 225 and 135 are the same turn to either side of the
    // aim. Rows with neither bullets nor lasers state that the kind fires nothing in that mode.
    const VolleyCase cases[] = {
        {1, false, false, {{0, 150.0f, 0.0f}}, {}},
        {2, false, false, {{1, 150.0f, 0.0f}}, {}},
        {6,
         false,
         false,
         {{1, 150.0f, -30.0f}, {1, 150.0f, -15.0f}, {1, 150.0f, 15.0f}, {1, 150.0f, 30.0f}},
         {}},
        {10, false, true, Ring(1, true), {}},
        {11, false, true, Ring(0, true), {}},
        {12, false, false, DenseRing(), {}},
        {13,
         false,
         false,
         {{1, 500.0f, -20.0f},
          {1, 500.0f, -10.0f},
          {1, 500.0f, 0.0f},
          {1, 500.0f, 10.0f},
          {1, 500.0f, 20.0f}},
         {}},
        {14,
         false,
         false,
         {{0, 600.0f, -60.0f - c14},
          {0, 600.0f, -30.0f - c14},
          {0, 600.0f, 0.0f},
          {0, 600.0f, 30.0f + c14},
          {0, 600.0f, 60.0f + c14}},
         {}},
        {15,
         false,
         false,
         {{1, 600.0f, -85.0f},
          {1, 600.0f, -55.0f},
          {1, 600.0f, -25.0f},
          {1, 600.0f, 0.0f},
          {1, 600.0f, 25.0f},
          {1, 600.0f, 55.0f},
          {1, 600.0f, 85.0f}},
         {}},
        {3, false, false, {}, {{0, 225.0f, 15}, {0, 135.0f, 15}}},
        {4, false, false, {}, {{1, 0.0f, 15}}},
        {5, false, false, {}, {{2, 150.0f, 15}, {2, -150.0f, 15}}},
        {7, false, false, {}, {{0, 225.0f, 15}, {0, 135.0f, 15}}},
        {8, false, false, {}, {{2, 150.0f, 15}, {2, -150.0f, 15}}},
        {9, false, false, {}, {{0, 225.0f, 15}, {0, 135.0f, 15}}},
        {0, false, false, {}, {}},
        {3, true, false, {}, {{0, 225.0f, 15}, {0, 135.0f, 15}}},
        {4, true, false, {}, {{1, 0.0f, 15}}},
        {5, true, false, {}, {{2, 150.0f, 15}, {2, -150.0f, 15}}},
        {7, true, false, {}, {{2, 240.0f, 15}, {2, 210.0f, 15}, {2, 150.0f, 15}, {2, 120.0f, 15}}},
        {8, true, false, {}, {{0, 240.0f, 15}, {0, 210.0f, 15}, {0, 150.0f, 15}, {0, 120.0f, 15}}},
        {10, true, false, {}, {{2, 240.0f, 15}, {2, 210.0f, 15}, {2, 150.0f, 15}, {2, 120.0f, 15}}},
        {1, true, false, {{0, 150.0f, 0.0f}}, {}},
        {2, true, false, {{1, 150.0f, 0.0f}}, {}},
        {6, true, true, Ring(1, true), {}},
        {9, true, true, Ring(1, false), {}},
        {11, true, false, {}, {}},
        {12, true, false, {}, {}},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.oneOff ? " once" : ""));
        World().pEnemyBulletList->Clear();
        CEnemyAttack& attack = *enemy_->pAttack;
        // One enemy serves all the rows, so what the last row left must go: its bullets, its
        // running attack and the sweep, which would otherwise turn kind 14's outer bullets.
        attack.StopAttack();
        attack.fSweep = 0.0f;
        attack.ChangeAttackKind(c.kind);
        if (c.oneOff) {
            attack.FireOnce();
        } else {
            attack.StartAttack();
        }
        attack.Update();
        std::vector<Shot> expected = c.shots;
        if (!c.absolute) {
            for (Shot& shot : expected) {
                // Folds the expected angle the way Fired() folds the real one. This has to come
                // before the sort, as folding changes the order.
                shot.angle = AngleBetween(shot.angle, 0.0f);
            }
        }
        std::sort(expected.begin(), expected.end());
        const std::vector<Shot> fired = Fired(c.absolute);
        // Stops here on a mismatch, since the loop below indexes both lists by the same number.
        ASSERT_EQ(fired.size(), expected.size());
        for (size_t i = 0; i < fired.size(); ++i) {
            EXPECT_EQ(fired[i].kind, expected[i].kind) << i;
            EXPECT_EQ(fired[i].speed, expected[i].speed) << i;
            EXPECT_NEAR(fired[i].angle, expected[i].angle, 1e-3) << i;
        }
        const std::vector<Laser> lasers = Lasers();
        ASSERT_EQ(lasers.size(), c.lasers.size());
        int segments = 0;
        for (size_t i = 0; i < lasers.size(); ++i) {
            EXPECT_EQ(lasers[i].type, c.lasers[i].type) << i;
            EXPECT_NEAR(lasers[i].angle, AngleBetween(c.lasers[i].angle, 0.0f), 1e-3) << i;
            // A laser of 15 segments adds 16 to the count, so a pair makes 32.
            segments += c.lasers[i].segments + 1; // the anchor and the segments behind it
        }
        EXPECT_EQ(Segments(), segments);
        if (c.oneOff) {
            // A one-off volley ends itself: after its single update neither flag may still be set.
            EXPECT_EQ(attack.iFiring, 0);
            EXPECT_EQ(attack.iFireOnce, 0);
        }
    }
}

TEST_F(EnemyAttackTest, VolleysComeAtOnceThenOncePerInterval) {
    const struct {
        int kind;
        // For kind 1, 178 updates make 2.9904 s and 179 make 3.0072 s, so its interval lies
        // between them; for kind 15, two make 0.0336 s and three make 0.0504 s.
        int gap; // updates between volleys at 0.0168 s: the first whose time exceeds the interval
    } cases[] = {{1, 179}, {2, 179}, {6, 60}, {10, 60}, {12, 12}, {13, 6}, {14, 6}, {15, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        World().pEnemyBulletList->Clear();
        CEnemyAttack& attack = *enemy_->pAttack;
        attack.StopAttack();
        attack.ChangeAttackKind(c.kind);
        attack.StartAttack();
        // Just enough updates for four volleys: with a gap of 60 they come on 1, 61, 121 and 181.
        const std::vector<int> at = VolleyUpdates(3 * c.gap + 1);
        ASSERT_EQ(at.size(), 4u);
        EXPECT_EQ(at[0], 1);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_EQ(at[i] - at[i - 1], c.gap);
        }
    }
}

TEST_F(EnemyAttackTest, HeaviestKindsAddLasersOnRhythmsOfTheirOwn) {
    const struct {
        int kind;
        std::vector<Laser> rhythmA; // every 0.3 s and a frame
        std::vector<Laser> rhythmB; // every 0.4 s and a frame
    } cases[] = {
        {12, {{0, 225.0f, 10}, {0, 135.0f, 10}}, {{2, 225.0f, 10}, {1, 0.0f, 10}, {2, 135.0f, 10}}},
        {15, {{0, 225.0f, 10}, {0, 135.0f, 10}}, {{2, 225.0f, 10}, {2, 135.0f, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        World().pEnemyBulletList->Clear();
        CEnemyAttack& attack = *enemy_->pAttack;
        attack.StopAttack();
        // Stopping leaves the laser clocks as they are, so without this kind 15 would start with
        // the time left over from kind 12 and fire early.
        attack.fLaserTimeA = attack.fLaserTimeB = 0.0f;
        attack.ChangeAttackKind(c.kind);
        attack.StartAttack();
        std::vector<int> rhythmA;
        std::vector<int> rhythmB;
        for (int update = 1; update <= 60; ++update) {
            const size_t before = Lasers().size();
            attack.Update();
            const std::vector<Laser> lasers = Lasers();
            // New lasers are added at the end of the list, so those past the old count were fired
            // by this update.
            const std::vector<Laser> fresh(lasers.begin() + static_cast<long>(before), lasers.end());
            // Sorts the new lasers by rhythm. All of them together means both rhythms fell on one
            // update. Otherwise the size decides for kind 12, with two against three; kind 15
            // fires two in either rhythm, so the type of the first tells them apart, 0 for A and 2
            // for B.
            if (fresh.size() == c.rhythmA.size() + c.rhythmB.size()) {
                rhythmA.push_back(update);
                rhythmB.push_back(update);
            } else if (fresh.size() == c.rhythmA.size() && fresh[0].type == 0) {
                rhythmA.push_back(update);
            } else if (!fresh.empty()) {
                ASSERT_EQ(fresh.size(), c.rhythmB.size());
                for (size_t i = 0; i < fresh.size(); ++i) {
                    EXPECT_EQ(fresh[i].type, c.rhythmB[i].type);
                    EXPECT_NEAR(fresh[i].angle, AngleBetween(c.rhythmB[i].angle, 0.0f), 1e-3);
                }
                rhythmB.push_back(update);
            }
        }
        // Rhythm A needs 18 updates to pass 0.3 s (0.3024) and B needs 24 to pass 0.4 s (0.4032).
        // Unlike the straight bullets they do not fire on update 1, but only after a full
        // interval. They would first meet on update 73, after this run ends.
        EXPECT_EQ(rhythmA, (std::vector<int>{19, 37, 55}));
        EXPECT_EQ(rhythmB, (std::vector<int>{25, 49}));
    }
}

TEST_F(EnemyAttackTest, StartingAgainChangesNothingButAStopThenStartFiresAtOnce) {
    CEnemyAttack& attack = *enemy_->pAttack;
    attack.ChangeAttackKind(1);
    attack.StartAttack();
    VolleyUpdates(50);
    attack.StartAttack();
    // Kind 1 waits 179 updates between volleys, so a bullet within these 100 could only mean that
    // the second start had begun the attack afresh.
    EXPECT_EQ(VolleyUpdates(50).size(), 0u);
    attack.StopAttack();
    attack.StartAttack();
    EXPECT_EQ(VolleyUpdates(1).size(), 1u);
}

TEST_F(EnemyAttackTest, ChangingKindWhileFiringFiresTheNewKindNext) {
    CEnemyAttack& attack = *enemy_->pAttack;
    attack.ChangeAttackKind(1);
    attack.StartAttack();
    VolleyUpdates(10);
    World().pEnemyBulletList->Clear();
    attack.ChangeAttackKind(13);
    attack.Update();
    // Five bullets are kind 13's fan, fired on the first update after the change, although kind 1
    // was only 10 updates into its wait.
    EXPECT_EQ(World().pEnemyBulletList->Count(), 5);
    attack.StopAttack();
    attack.ChangeAttackKind(2);
    // Changing the kind of a stopped attack must not arm a first volley. The 200 updates below are
    // longer than kind 2's gap of 179, so a running clock would show too.
    EXPECT_EQ(attack.iFirst, 0);
    EXPECT_EQ(VolleyUpdates(200).size(), 0u);
}

TEST_F(EnemyAttackTest, KindZeroFiresNothingWhileItsClockRuns) {
    CEnemyAttack& attack = *enemy_->pAttack;
    attack.StartAttack();
    EXPECT_EQ(VolleyUpdates(100).size(), 0u);
    // With no volley to reset it, the clock simply adds up: 100 updates make 1.68 s. The tolerance
    // covers the rounding of 100 additions.
    EXPECT_NEAR(attack.fShotTime, 100 * kDt, 1e-4);
}

TEST_F(EnemyAttackTest, AStoppedAttackFiresNothingAndItsClocksStand) {
    CEnemyAttack& attack = *enemy_->pAttack;
    // Kind 15 is used because it runs both laser clocks. Ten updates bring them to 0.168 s, short
    // of either interval, so neither has been reset when the attack stops.
    attack.ChangeAttackKind(15);
    attack.StartAttack();
    VolleyUpdates(10);
    const float laserA = attack.fLaserTimeA;
    const float laserB = attack.fLaserTimeB;
    attack.StopAttack();
    EXPECT_EQ(VolleyUpdates(100).size(), 0u);
    EXPECT_EQ(attack.fLaserTimeA, laserA);
    EXPECT_EQ(attack.fLaserTimeB, laserB);
}

TEST_F(EnemyAttackTest, SweepTurnsOncePerSecondWithinAFullCircle) {
    CEnemyAttack& attack = *enemy_->pAttack;
    attack.ChangeAttackKind(14);
    attack.StartAttack();
    for (int i = 0; i < 300; ++i) {
        attack.Update();
        // Checked after each update, because the final value alone would not show the angle
        // leaving the circle on the way.
        ASSERT_GE(attack.fSweep, 0.0f);
        ASSERT_LE(attack.fSweep, 360.0f);
    }
    // 300 updates turn 1814.4 degrees, which is five full circles and 14.4 over.
    EXPECT_NEAR(attack.fSweep, std::fmod(300 * 360.0f * kDt, 360.0f), 0.01f);
}

TEST_F(EnemyAttackTest, OuterBulletsOfTheSweepSwingFifteenDegrees) {
    CEnemyAttack& attack = *enemy_->pAttack;
    attack.ChangeAttackKind(14);
    attack.StartAttack();
    float widest = 0.0f;
    float narrowest = 1000.0f;
    for (int i = 0; i < 300; ++i) {
        // Leaves only the bullets of this update to be measured.
        World().pEnemyBulletList->Clear();
        attack.Update();
        float outer = 0.0f;
        for (CBullet* bullet : Bullets()) {
            outer = std::max(outer, std::fabs(AngleBetween(bullet->fAngle, Aim())));
        }
        // Kind 14 fires on every sixth update. On the others outer is still 0 and would pull the
        // narrowest value down to 0.
        if (!Bullets().empty()) {
            widest = std::max(widest, outer);
            narrowest = std::min(narrowest, outer);
        }
    }
    // The outermost bullet stands at 60 plus or minus 15 degrees. The 50 volleys of this run catch
    // the sweep at many angles, close enough to both ends of the swing for a tolerance of 0.1.
    EXPECT_NEAR(widest, 75.0f, 0.1f);
    EXPECT_NEAR(narrowest, 45.0f, 0.1f);
}

TEST_F(EnemyAttackTest, VolleysAimAtTheHeroineOnScreen) {
    for (float y : {200.0f, 300.0f, 340.0f}) {
        World().pEnemyBulletList->Clear();
        PlayerHitAt(460.0f, y);
        enemy_->pAttack->ChangeAttackKind(1);
        enemy_->pAttack->StopAttack();
        // Stopping and starting makes each pass fire at once; otherwise the second would wait out
        // kind 1's interval of about 3 s.
        enemy_->pAttack->StartAttack();
        enemy_->pAttack->Update();
        ASSERT_EQ(Bullets().size(), 1u);
        const kit::Vec3 to = World().PlayerHitScrPos;
        // The direction is worked out here from the two screen positions, not taken from Aim(), so
        // the helper the other tests lean on is not part of this check. The factor turns radians
        // into degrees.
        const float expected = std::atan2(to.y - enemy_->scrPos.y, to.x - enemy_->scrPos.x) * 57.29578f;
        EXPECT_NEAR(AngleBetween(Bullets()[0]->fAngle, expected), 0.0f, 1e-3);
    }
}

} // namespace
