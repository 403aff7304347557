// Enemy entries: where the warning stands, its size and blinking, and what arrives after 2.5 s.
#include <vector>

#include "EnemyFixture.h"
#include "enemy/EnemyEntry.h"
#include "enemy/EnemyFormation.h"

namespace {

// An entry is a warning sphere that stands at a place in the world, blinks while its age grows,
// and then puts its enemies into the enemy list and leaves its own. The tests create one through
// Enter and drive it with the entry list's Move and Draw. The enemy list is not moved here, so
// arrivals are seen exactly where they were created. Random places come from the generator shared
// through Rand and SeedRand, so both the number and the order of draws matter.
class EnemyEntryTest : public EnemyFixture {
protected:
    // Kind and type are swapped on the way to the constructor, which takes the type first. The
    // depth of 400 is a mere input: the entry is expected at 410 regardless.
    static CEnemyEntry* Enter(float x, float y, int kind, int type) {
        return new CEnemyEntry(type, kit::Vec3{x, y, 400.0f}, kind);
    }

    // Entry passes until the entry has gone; the number of passes.
    static int PassesUntilArrival() {
        int passes = 0;
        // An arrival takes about 150 passes; the limit of 1000 keeps a stuck entry from hanging
        // the test.
        while (World().pEnemyEntryList->Count() > 0 && passes < 1000) {
            World().pEnemyEntryList->Move();
            ++passes;
        }
        return passes;
    }
};

TEST_F(EnemyEntryTest, WarningStandsInsideItsBoxOnTheEnemyPlane) {
    struct Case {
        float x, y;
        float wantX, wantY;
    };
    // The box runs from 350 to 445 across and 255 to 315 in height, and each coordinate is clamped
    // by itself: (340, 400) becomes (350, 315).
    const Case cases[] = {
        {400.0f, 300.0f, 400.0f, 300.0f},
        {500.0f, 100.0f, 445.0f, 255.0f},
        {340.0f, 400.0f, 350.0f, 315.0f},
        {0.0f, 0.0f, 350.0f, 255.0f}, // zero is a place, not a request for a random one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const CEnemyEntry* entry = Enter(c.x, c.y, 5, 11);
        EXPECT_EQ(entry->fPos.x, c.wantX);
        EXPECT_EQ(entry->fPos.y, c.wantY);
        EXPECT_EQ(entry->fPos.z, 410.0f);
    }
}

TEST_F(EnemyEntryTest, NegativeCoordinatesDrawRandomPlacesFromTheSharedGenerator) {
    // The numbers are drawn once to learn them, then the same seed is set again so that the entry
    // receives rx and ry, and the next call must give the third.
    SeedRand(5);
    const int rx = Rand();
    const int ry = Rand();
    const int next = Rand();
    SeedRand(5);
    const CEnemyEntry* entry = Enter(-1.0f, -1.0f, 5, 11);
    // The product is divided as integers, so the offset is a whole number: a draw of 16384 gives
    // 47, and 32767 gives 94. This is why the right edge, 445, is never reached by a random place.
    EXPECT_EQ(entry->fPos.x, 350.0f + static_cast<float>(rx * 95 / 32768));
    EXPECT_EQ(entry->fPos.y, 255.0f + static_cast<float>(ry * 60 / 32768));
    EXPECT_EQ(Rand(), next) << "two draws, x first";

    for (int i = 0; i < 200; ++i) {
        // -5 works like -1: it is the sign that asks for a random coordinate, not one special
        // value.
        const CEnemyEntry* random = Enter(-1.0f, -5.0f, 5, 11);
        ASSERT_GE(random->fPos.x, 350.0f);
        ASSERT_LE(random->fPos.x, 444.0f);
        ASSERT_GE(random->fPos.y, 255.0f);
        ASSERT_LE(random->fPos.y, 314.0f);
    }
}

TEST_F(EnemyEntryTest, SphereHasTheBodySizeOfTheAnnouncedEnemy) {
    struct Case {
        int type;
        float radius;
    };
    // From type 6 through 11 and 22 to 31 the radius grows by the square root of two each time;
    // types 40 and 71 are back at 6.
    const Case cases[] = {{6, 4.2426405f}, {11, 6.0f}, {22, 8.485281f}, {31, 12.0f}, {40, 6.0f}, {71, 6.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Enter(400.0f, 300.0f, 5, c.type)->fRadius, c.radius, 1e-5f) << "type " << c.type;
    }
}

TEST_F(EnemyEntryTest, BlinksWhiteBetweenHalfAndFullOpacityAfterAnInvisibleStart) {
    Enter(400.0f, 300.0f, 5, 31);
    std::vector<int> alphas;
    for (int frame = 0; frame < 40; ++frame) {
        // The order matters: the log is read before Flip empties it, and drawing comes before Move
        // so that the first sample shows the entry at age zero.
        World().pEnemyEntryList->Draw();
        for (const kit::DrawRecord& draw : kit::CurrentFrameLog().draws) {
            if (draw.kind == kit::DrawKind::Sphere3D) {
                alphas.push_back(draw.blendParam);
                EXPECT_EQ(draw.blend, kit::BlendMode::Alpha);
                EXPECT_EQ(draw.radius, 12.0f);
                EXPECT_EQ(draw.divisions, 32);
                EXPECT_EQ(draw.color, kit::MakeColor(255, 255, 255));
            }
        }
        kit::Flip();
        World().pEnemyEntryList->Move();
    }
    ASSERT_EQ(alphas.size(), 40u);
    EXPECT_EQ(alphas[0], 0);
    int changes = 0;
    for (size_t i = 1; i < alphas.size(); ++i) {
        if (alphas[i] != alphas[i - 1]) {
            ++changes;
            // From the invisible 0 the first change must go to 127; after that 127 and 255 take
            // turns.
            EXPECT_EQ(alphas[i], alphas[i - 1] == 127 ? 255 : 127);
        }
    }
    // A step that waits for the third pass lasts 0.0504 s, which still gives 13 changes over the
    // 39 passes.
    EXPECT_GE(changes, 12) << "a step every 0.04 s or so";
}

TEST_F(EnemyEntryTest, ArrivesOnTheFirstUpdateAfterTwoAndAHalfSeconds) {
    struct Case {
        int kind;
        int enemies;    // enemies in the list once it arrived
        int formations; // of them, formations
    };
    // Kind 9 brings eight members and the formation itself, nine tasks in all. Kinds 3 and 0 bring
    // nothing, yet the entry still goes.
    const Case cases[] = {{5, 1, 0}, {9, 9, 1}, {3, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        World().pEnemyList->Clear();
        CEnemyEntry* entry = Enter(420.0f, 280.0f, c.kind, 21);
        float lastAge = 0.0f;
        // Both lists are watched because for kinds 3 and 0 the enemy list stays empty and the end
        // of the entry has to stop the loop.
        while (World().pEnemyList->Count() == 0 && World().pEnemyEntryList->Count() > 0) {
            // The age is taken before the pass, as the arrival deletes the entry. It is therefore
            // the age with which the last update began.
            lastAge = entry->fAge;
            World().pEnemyEntryList->Move();
        }
        EXPECT_GT(lastAge, 2.5f);
        // Less than one step beyond 2.5 s means that no earlier update had the chance to let it
        // arrive.
        EXPECT_LT(lastAge, 2.5f + 0.0168f + 1e-4f);
        EXPECT_EQ(World().pEnemyEntryList->Count(), 0);
        EXPECT_EQ(World().pEnemyList->Count(), c.enemies);
        EXPECT_EQ(TasksOf<CEnemyFormation>(*World().pEnemyList).size(), static_cast<size_t>(c.formations));
    }
}

TEST_F(EnemyEntryTest, SingleArrivalWandersAtTheWarningsPlace) {
    Enter(430.0f, 270.0f, 5, 11);
    PassesUntilArrival();
    const std::vector<CEnemy01*> enemies = TasksOf<CEnemy01>(*World().pEnemyList);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->iType, 11);
    // Pattern 5 is also what the pieces of a split enemy get, and like them a single arrival has
    // no formation.
    EXPECT_EQ(enemies[0]->iPattern, 5);
    EXPECT_EQ(enemies[0]->pFormation, nullptr);
    EXPECT_EQ(enemies[0]->fPos.x, 430.0f);
    EXPECT_EQ(enemies[0]->fPos.y, 270.0f);
}

TEST_F(EnemyEntryTest, BurstArrivalIsAFormationOfEightOfTheAnnouncedType) {
    Enter(400.0f, 290.0f, 9, 31);
    PassesUntilArrival();
    const std::vector<CEnemyFormation*> formations = TasksOf<CEnemyFormation>(*World().pEnemyList);
    ASSERT_EQ(formations.size(), 1u);
    EXPECT_EQ(formations[0]->iFormKind, 9);
    EXPECT_EQ(formations[0]->CountMembers(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(formations[0]->pMember[i]->iType, 31);
        // The burst starts with its eight members stacked on the warning's place; spreading is
        // left to later updates of the formation.
        EXPECT_EQ(formations[0]->pMember[i]->fPos.x, 400.0f);
        EXPECT_EQ(formations[0]->pMember[i]->fPos.y, 290.0f);
    }
}

} // namespace
