// Formations: the members each kind makes, rings closing and opening, the burst spreading, grids
// sliding and approaching, members released one by one, and the formation ending with its last.
#include <cmath>
#include <vector>

#include "EnemyFixture.h"
#include "enemy/EnemyFormation.h"

namespace {

// A formation is itself a task in the enemy list, placed ahead of the members it creates, so one
// pass updates it first and its members after it. It keeps its members in slots and each member
// points back to it; both links must be cleared when either side goes. The tests build one with
// Form, step the list by passes or until the formation's own clock fTime reaches a time, and then
// compare positions, flags and the number of members released. The expected times are rounded up
// to whole steps of kDt.
constexpr float kDt = 0.0168f;
constexpr float kRad = 3.1415927f / 180.0f;

class EnemyFormationTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        World().SoundOn = 0;
        // A ring created with a negative x takes this point as its centre, so it has to be set
        // before such a ring is made.
        PlayerHitAt(400.0f, 290.0f);
    }

    // Rings read count and grids read cx and cy, so callers leave the other at 0. The burst
    // ignores the count.
    static CEnemyFormation* Form(float x, float y, int kind, int type, int count, int cx, int cy) {
        return new CEnemyFormation(kit::Vec3{x, y, 400.0f}, kind, type, count, cx, cy);
    }

    static void Pass() { World().pEnemyList->Move(); }
    // Passes until the formation has lived the given time; false if it ended before.
    static bool PassUntil(const CEnemyFormation& f, float seconds) {
        // The address is kept for comparison alone. After a pass the formation may be deleted, so
        // it is looked for at the head of the list before fTime is read again. This holds only
        // while the formation is the first task of the list.
        const CTask* formation = &f;
        while (f.fTime < seconds) {
            Pass();
            if (World().pEnemyList->pSentinel->pNext != formation) {
                return false;
            }
        }
        return true;
    }

    // Takes a task out of its list and deletes it, as a list does with a task whose Move ends it.
    static void Remove(CTask* task) {
        // Both neighbours are joined before the delete, because the links are read from the task
        // itself.
        task->pPrev->pNext = task->pNext;
        task->pNext->pPrev = task->pPrev;
        delete task;
    }

    static float DistanceFrom(const CEnemyFormation& f, const CEnemy01& m) {
        return std::hypot(m.fPos.x - f.fPos.x, m.fPos.y - f.fPos.y);
    }

    // Members sent diving, counting those that have dived out of the play area since.
    static int Released(const CEnemyFormation& f) {
        int released = 0;
        for (int i = 0; i < f.iMemberCount; ++i) {
            // An empty slot counts as released, so a diver that leaves the area does not lower the
            // number. A destroyed member would count too, so this suits tests in which none is
            // shot.
            released += f.pMember[i] == nullptr || f.pMember[i]->iPattern == 10 ? 1 : 0;
        }
        return released;
    }
};

TEST_F(EnemyFormationTest, EachKindMakesItsMembers) {
    struct Case {
        int kind, count, cx, cy;
        int members;
    };
    // Grid sizes are checked as a product: 5 x 5 = 25 exceeds twenty and becomes 4 x 4. A negative
    // side gives no members, and 70000 x 70000, too large for a 32-bit int, must still end as 16.
    const Case cases[] = {
        {1, 8, 0, 0, 8},  {2, 25, 0, 0, 20}, // a ring has at most twenty
        {9, 3, 0, 0, 8},                     // a burst always eight
        {7, 0, 3, 2, 6},  {5, 0, 5, 5, 16},  // a grid over twenty is cut to 4 x 4
        {10, 0, 4, 2, 8}, {11, 0, 1, 1, 1},
        {0, 8, 2, 2, 0},  {16, 8, 2, 2, 0}, // unknown kinds stay empty
        {3, 0, 0, 0, 0},  {4, -3, 0, 0, 0}, // no ring without a count
        {6, 0, -3, 4, 0}, {8, 0, 70000, 70000, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " count " << c.count << " " << c.cx << "x" << c.cy);
        World().pEnemyList->Clear();
        CEnemyFormation* f = Form(400.0f, 290.0f, c.kind, 21, c.count, c.cx, c.cy);
        EXPECT_EQ(f->CountMembers(), c.members);
        // The extra one is the formation, which sits in the same list but can be neither hit nor
        // locked and gives no score.
        EXPECT_EQ(World().pEnemyList->Count(), c.members + 1);
        EXPECT_EQ(World().pEnemyList->pSentinel->pNext, f) << "the formation moves before its members";
        EXPECT_EQ(f->iHitEnable, 0);
        EXPECT_EQ(f->iLockEnable, 0);
        EXPECT_EQ(f->iScoreFlag, 0);
        for (int i = 0; i < c.members; ++i) {
            EXPECT_EQ(f->pMember[i]->pFormation, f);
            EXPECT_EQ(f->pMember[i]->iType, 21);
            // Kinds 10 and 11 begin far behind the play plane; the others are put on it at 410,
            // whatever depth was passed in.
            EXPECT_EQ(f->pMember[i]->fPos.z, c.kind >= 10 ? 1000.0f : 410.0f);
        }
        // One pass is enough to tell: a formation without members ends in its first update, the
        // others are still listed.
        Pass();
        EXPECT_EQ(World().pEnemyList->Count() == 0, c.members == 0) << "an empty formation ends at once";
    }
}

TEST_F(EnemyFormationTest, RingCentredOnTheHeroineClosesInOneSecondThenOpens) {
    // The negative x asks for the heroine's position in both coordinates; the y of 0 is not used.
    CEnemyFormation* ring = Form(-1.0f, 0.0f, 1, 11, 10, 0, 0);
    EXPECT_EQ(ring->fPos.x, 400.0f);
    EXPECT_EQ(ring->fPos.y, 290.0f);
    const float size = 6.0f;
    // About 83.2, so with the body size added the ring starts some 89.2 from her, with every body
    // outside her area.
    const float reach = std::sqrt(65.0f * 65.0f + 52.0f * 52.0f); // to the farthest corner of her area
    for (int i = 0; i < 10; ++i) {
        const CEnemy01& m = *ring->pMember[i];
        EXPECT_NEAR(DistanceFrom(*ring, m), reach + size, 1e-3f);
        // atan2 answers between -pi and pi, so the expected angle is folded the same way: member 6
        // stands at 216 degrees, which reads as -144.
        EXPECT_NEAR(std::atan2(m.fPos.y - 290.0f, m.fPos.x - 400.0f),
                    std::remainder(36.0f * i * kRad, 6.2831853f), 1e-4f);
        // The wide ring can begin outside the play area, so its members are kept from escaping
        // until it has opened again.
        EXPECT_EQ(m.iNoEscape, 1);
    }

    ASSERT_TRUE(PassUntil(*ring, 1.05f));
    EXPECT_NEAR(DistanceFrom(*ring, *ring->pMember[0]), 30.0f + size, 1e-3f);
    // Whole turns are taken out, so the check holds whether or not the ring angle is kept below
    // 360.
    EXPECT_NEAR(std::remainder(ring->fRingAngle - 180.0f * ring->fTime, 360.0f), 0.0f, 0.1f)
        << "turning at 180 degrees a second";

    ASSERT_TRUE(PassUntil(*ring, 6.0f));
    const float closed = DistanceFrom(*ring, *ring->pMember[0]);
    ASSERT_TRUE(PassUntil(*ring, 6.5f));
    // Between 6 and 6.5 s the ring is opening, yet it is still inside its starting width and so
    // its members may not escape.
    EXPECT_GT(DistanceFrom(*ring, *ring->pMember[0]), closed + 10.0f);
    EXPECT_EQ(ring->pMember[0]->iNoEscape, 1);

    // Past its starting width the survivors escape like any enemy, and the formation ends after them.
    int passes = 0;
    // 600 passes are about ten seconds of play, a limit in case some member never leaves.
    while (World().pEnemyList->Count() > 0 && passes++ < 600) {
        Pass();
    }
    EXPECT_EQ(World().pEnemyList->Count(), 0);
}

TEST_F(EnemyFormationTest, RingsTurnTheirOwnWayAndTheBossRingsFireFromTheirSecondSecond) {
    struct Case {
        int kind;
        float spin;
        float limit;
        bool fires;
    };
    // The sign of spin is the direction of turning, limit the radius at which the ring stops
    // closing. Kinds 12 and 15 give their members attack kind 13, the others attack kind 1.
    const Case cases[] = {{1, 1.0f, 30.0f, false},  {2, -1.0f, 30.0f, false}, {3, 1.0f, 20.0f, false},
                          {4, -1.0f, 20.0f, false}, {12, 1.0f, 30.0f, true},  {15, -1.0f, 20.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        World().pEnemyList->Clear();
        World().pEnemyBulletList->Clear();
        CEnemyFormation* ring = Form(400.0f, 290.0f, c.kind, 11, 8, 0, 0);
        EXPECT_EQ(ring->fRadiusLimit, c.limit);
        EXPECT_EQ(ring->pMember[0]->pAttack->iKind, c.fires ? 13 : 1);
        const float a0 = std::atan2(ring->pMember[0]->fPos.y - 290.0f, ring->pMember[0]->fPos.x - 400.0f);
        ASSERT_TRUE(PassUntil(*ring, 0.2f));
        const float a1 = std::atan2(ring->pMember[0]->fPos.y - 290.0f, ring->pMember[0]->fPos.x - 400.0f);
        // The difference is folded so that crossing from pi to -pi does not flip its sign. At 180
        // degrees a second, 0.2 s is about 36 degrees, far from the half turn where the direction
        // would become unclear.
        EXPECT_GT(std::remainder(a1 - a0, 6.2831853f) * c.spin, 0.0f);
        // The wait ends at the first step past one second, 60 x 0.0168 = 1.008, and firing has not
        // begun there. The two passes below are enough for it to start and for bullets to appear.
        ASSERT_TRUE(PassUntil(*ring, 1.0f));
        EXPECT_EQ(ring->pMember[0]->pAttack->iFiring, 0);
        Pass();
        Pass();
        EXPECT_EQ(ring->pMember[0]->pAttack->iFiring, c.fires ? 1 : 0);
        EXPECT_EQ(World().pEnemyBulletList->Count() > 0, c.fires);
    }
}

TEST_F(EnemyFormationTest, BurstSpreadsStopsTurningAndReleasesOneEveryHalfSecond) {
    CEnemyFormation* burst = Form(400.0f, 290.0f, 9, 11, 8, 0, 0);
    ASSERT_TRUE(PassUntil(*burst, 0.45f));
    for (int i = 0; i < 8; ++i) {
        // An exact zero is expected: until the spread begins the members take the centre itself,
        // not a rounded neighbour of it.
        EXPECT_EQ(DistanceFrom(*burst, *burst->pMember[i]), 0.0f) << "stacked at the centre";
    }
    ASSERT_TRUE(PassUntil(*burst, 1.1f));
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(DistanceFrom(*burst, *burst->pMember[i]), 15.0f, 1e-3f);
    }
    ASSERT_TRUE(PassUntil(*burst, 2.6f));
    // A copy, not a reference, since the member's own position goes on being updated.
    const kit::Vec3 still = burst->pMember[3]->fPos;
    ASSERT_TRUE(PassUntil(*burst, 3.4f));
    EXPECT_NEAR(burst->pMember[3]->fPos.x, still.x, 1e-3f) << "stopped turning";
    EXPECT_EQ(Released(*burst), 0);

    // The first dive a little after 3.5 s, lowest slot first, then one every half second.
    std::vector<float> releaseTimes;
    // 150 passes are about 2.5 s, room for the dives near 3.5, 4.0, 4.5, 5.1 and 5.6 s.
    for (int frame = 0; frame < 150; ++frame) {
        const int before = Released(*burst);
        Pass();
        if (Released(*burst) > before) {
            releaseTimes.push_back(burst->fTime);
            // Slots are released in order, so the number already released is also the index of the
            // next: with two gone, slot 2 must be the one that dives.
            EXPECT_EQ(burst->pMember[before]->iPattern, 10) << "lowest slot first";
        }
    }
    ASSERT_GE(releaseTimes.size(), 5u);
    EXPECT_NEAR(releaseTimes[0], 3.5f, 0.05f);
    for (size_t i = 1; i < releaseTimes.size(); ++i) {
        // The pause ends on a whole pass, after 30 (0.504 s) or 31 (0.5208 s), and the tolerance
        // takes in both.
        EXPECT_NEAR(releaseTimes[i] - releaseTimes[i - 1], 0.5f + kDt, 0.02f);
    }
}

TEST_F(EnemyFormationTest, SlidingGridsStartBesideTheAreaStopAndRelease) {
    struct Case {
        int kind;
        float firstColumnX; // plus or minus the body size, below
        float direction;    // of the further columns
        int framesToStop;
    };
    const Case cases[] = {{7, 475.0f, 1.0f, 50}, {8, 335.0f, -1.0f, 40}};
    const float s = 6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        World().pEnemyList->Clear();
        CEnemyFormation* grid = Form(400.0f, 300.0f, c.kind, 11, 0, 3, 2);
        EXPECT_EQ(grid->pMember[0]->fPos.x, c.firstColumnX + s);
        for (int k = 0; k < 6; ++k) {
            const CEnemy01& m = *grid->pMember[k];
            // Members are numbered down each column, so with two rows k / 2 is the column and k %
            // 2 the row; the integer division is intended. Neighbours are 2 x 6 + 3 = 15 apart. In
            // kind 7, member 3 starts at x = 481 + 15 = 496 and y = 309 - 15 = 294.
            EXPECT_FLOAT_EQ(m.fPos.x, c.firstColumnX + s + c.direction * (k / 2) * (2 * s + 3)) << k;
            EXPECT_FLOAT_EQ(m.fPos.y, 300.0f + (s + 3) - (k % 2) * (2 * s + 3)) << k;
        }
        int moving = 0;
        float lastX = grid->pMember[0]->fPos.x;
        for (int frame = 0; frame < 120; ++frame) {
            Pass();
            // Counts the passes that changed x. A comparison without tolerance works because a
            // stopped grid writes the same value again.
            moving += grid->pMember[0]->fPos.x != lastX ? 1 : 0;
            lastX = grid->pMember[0]->fPos.x;
        }
        EXPECT_EQ(moving, c.framesToStop);
        ASSERT_TRUE(PassUntil(*grid, 4.99f));
        EXPECT_EQ(Released(*grid), 0);
        // The releases fall near 5.2, 5.4 and 5.6 s. Stopping at 5.7 leaves a margin on both
        // sides, before the fourth would come.
        ASSERT_TRUE(PassUntil(*grid, 5.0f + 0.2f * 3 + 0.1f));
        EXPECT_EQ(Released(*grid), 3) << "one every 0.2 s after the fifth second";
    }
}

TEST_F(EnemyFormationTest, DriftingGridsBobAcrossAtTwentyFiveUnitsASecond) {
    struct Case {
        int kind;
        float direction;
    };
    for (const Case& c : {Case{5, -1.0f}, Case{6, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        World().pEnemyList->Clear();
        CEnemyFormation* grid = Form(400.0f, 300.0f, c.kind, 10, 0, 2, 2);
        const kit::Vec3 start = grid->pMember[0]->fPos;
        // The first column starts one body radius outside the area, on the side the grid drifts
        // away from.
        EXPECT_EQ(start.x, c.kind == 5 ? 475.0f + 6.0f : 335.0f - 6.0f);
        float highest = start.y;
        for (int i = 0; i < 60; ++i) {
            Pass();
            // The peak is collected pass by pass, since the grid may be on its way down again when
            // the 60 passes are over.
            highest = std::max(highest, grid->pMember[0]->fPos.y);
        }
        // 60 passes make 1.008 s, so the drift comes to 25.2 units; the bobbing changes y alone
        // and leaves this exact.
        EXPECT_NEAR(grid->pMember[0]->fPos.x - start.x, c.direction * 25.0f * 60 * kDt, 1e-3f);
        EXPECT_NEAR(highest - start.y, 20.0f / 3.1415927f, 0.2f) << "bobbing up by 10/pi before turning back";
        EXPECT_EQ(Released(*grid), 0);
    }
}

TEST_F(EnemyFormationTest, DistantGridsBecomeTargetsOnlyOnThePlayPlane) {
    struct Case {
        int type;
        int lockable;
    };
    for (const Case& c : {Case{21, 1}, Case{6, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        World().pEnemyList->Clear();
        CEnemyFormation* grid = Form(400.0f, 200.0f, 10, c.type, 0, 2, 2);
        // The requested height of 200 is raised to 270, and the grid begins at x = 600 instead of
        // the requested 400.
        EXPECT_EQ(grid->fPos.y, 270.0f);
        EXPECT_EQ(grid->fPos.x, 600.0f);
        CEnemy01& m = *grid->pMember[0];
        EXPECT_EQ(m.iHitEnable, 0);
        EXPECT_EQ(m.iLockEnable, 0);
        ASSERT_TRUE(PassUntil(*grid, 2.0f));
        EXPECT_LT(grid->fTime, 2.0f + 2 * kDt) << "the slide ended before two seconds";
        int frames = 0;
        while (m.fPos.z > 410.0f && frames < 100) {
            // Checked before each pass, so members must stay untouchable during the whole approach
            // and not just at its start.
            EXPECT_EQ(m.iHitEnable, 0);
            Pass();
            ++frames;
        }
        // From 1000 to 410 are 590 units, covered in about 35 passes; the tolerance allows roughly
        // two more or fewer.
        EXPECT_NEAR(frames * kDt, 0.59f, 0.04f);
        EXPECT_EQ(m.iHitEnable, 1);
        // Arrival makes both types hittable, but type 6 still cannot be locked on to.
        EXPECT_EQ(m.iLockEnable, c.lockable);
        EXPECT_EQ(m.iNoEscape, 0);
        EXPECT_EQ(grid->fPos.z, 410.0f);
        ASSERT_TRUE(PassUntil(*grid, 4.3f));
        EXPECT_EQ(Released(*grid), 1);
    }
}

TEST_F(EnemyFormationTest, DestroyedMembersLeaveTheirSlotsAndTheLastOneEndsTheFormation) {
    CEnemyFormation* ring = Form(400.0f, 290.0f, 1, 11, 4, 0, 0);
    CEnemy01* second = ring->pMember[1];
    second->fHP = 0.0f;
    Pass();
    // The slot empties in the same pass that destroys the member, without waiting for the
    // formation's next update.
    EXPECT_EQ(ring->pMember[1], nullptr);
    EXPECT_EQ(ring->CountMembers(), 3);
    for (CEnemy01* m : ring->pMember) {
        // The loop runs over the whole slot array, including the one just emptied, so null has to
        // be skipped.
        if (m != nullptr) {
            m->fHP = -5.0f;
        }
    }
    Pass();
    EXPECT_EQ(ring->CountMembers(), 0);
    // In this pass the formation was updated first, when its three members were still there, so it
    // outlives them by one pass.
    EXPECT_EQ(TasksOf<CEnemyFormation>(*World().pEnemyList).size(), 1u) << "it notices on its next update";
    Pass();
    EXPECT_EQ(World().pEnemyList->Count(), 0);
}

TEST_F(EnemyFormationTest, NeitherSideKeepsAPointerToTheOtherOnceItIsGone) {
    CEnemyFormation* grid = Form(400.0f, 300.0f, 7, 11, 0, 2, 2);
    CEnemy01* first = grid->pMember[0];
    // The member is deleted without being destroyed in play, so the slot has to be cleared by its
    // deletion and not by the code that handles lost hit points.
    Remove(first); // however a member goes, its slot empties
    EXPECT_EQ(grid->pMember[0], nullptr);
    EXPECT_EQ(grid->CountMembers(), 3);

    CEnemy01* survivor = grid->pMember[1];
    Remove(grid);
    // The same holds the other way: a member that outlives its formation must not follow a pointer
    // to freed memory on its next update.
    EXPECT_EQ(survivor->pFormation, nullptr);
}

} // namespace
