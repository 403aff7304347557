// Destruction by kind (debris, sound, score pop-up, the split into five), the final boss's burning
// end, the escape of enemies that have been in view, and the body's hit flash and gauge.
#include <cmath>

#include "EnemyFixture.h"
#include "effect/BreakEffect.h"
#include "effect/Explode.h"
#include "enemy/EnemyGauge.h"
#include "flow/Score.h"
#include "player/Player.h"

namespace {

// Enemies are spawned, their hit points or positions set by hand, and the enemy list is moved so
// that they meet their end inside their own update. What that leaves behind is read from the
// world's shared lists, its score and the frame log of draws and sounds. Since kit::Flip starts a
// new log, a test flips just before the update or draw it wants to examine. A removed enemy is
// deleted by the pass, so what is needed from it is copied first or read while the list still
// counts it.
class EnemyDestroyTest : public EnemyFixture {
protected:
    static int PlaysOf(int sound) {
        return CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, sound);
    }
    // Adds up the plays of every destroy sound, so a second sound played beside the expected one
    // is noticed too.
    static int DestroySoundsPlayed() {
        int plays = 0;
        for (int h : World().hSeDestroy) {
            plays += PlaysOf(h);
        }
        return plays;
    }
};

struct DestroyCase {
    int type;
    int pattern;
    // Written to the enemy's iBonusIndex before it is destroyed; the expected score belongs to the
    // type and this index together.
    int bonusIndex;
    int debris;
    int sound; // destroy sound index, -1 for none
    // Number of smaller enemies left in the list, 5 or none.
    int splits;
    int scoreAdded; // 0: no pop-up
};

// Types 31 and 32 split into five, but pattern 900 suppresses both split and score while debris
// and sound stay. Types 33 and 34 break up without splitting, and 40 and 50 play no destroy sound.
const DestroyCase kDestroyCases[] = {
    {6, 0, 0, 10, 0, 0, 50},       {11, 0, 3, 30, 1, 0, 800},     {21, 0, 0, 60, 2, 0, 500},
    {31, 4, 0, 100, 3, 5, 1000},   {32, 0, 1, 100, 3, 5, 2000},   {31, 900, 0, 100, 3, 0, 0},
    {34, 0, 2, 150, 4, 0, 200000}, {33, 0, 20, 150, 4, 0, 10000}, {50, 0, 0, 30, -1, 0, 100},
    {40, 0, 15, 30, -1, 0, 25600},
};

TEST_F(EnemyDestroyTest, DestructionByKind) {
    for (const DestroyCase& c : kDestroyCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " pattern " + std::to_string(c.pattern));
        // The lists, the score and the sound log are shared by the whole loop, so each case
        // empties them or its counts would include the previous one.
        World().pEnemyList->Clear();
        World().pBreakEffectList->Clear();
        World().pScoreList->Clear();
        World().Score = 0;
        kit::Flip();
        CEnemy01* enemy = Spawn(400.0f, 300.0f, c.type, 0);
        enemy->iPattern = c.pattern; // set after creation, so pattern 4 or 900 does not move it
        if (c.pattern == 900) {
            enemy->iScoreFlag = 0;
        }
        enemy->iBonusIndex = c.bonusIndex;
        enemy->fHP = 0.0f; // exactly 0 is already destroyed
        // The screen position is copied now because the pass below deletes the enemy, and the
        // pop-up must stand exactly there.
        const kit::Vec3 scr = enemy->scrPos;
        World().pEnemyList->Move();

        EXPECT_EQ(World().pBreakEffectList->Count(), c.debris);
        EXPECT_EQ(DestroySoundsPlayed(), c.sound >= 0 ? 1 : 0);
        if (c.sound >= 0) {
            EXPECT_EQ(PlaysOf(World().hSeDestroy[c.sound]), 1);
        }
        // The destroyed enemy has left the list by now, so whatever it still holds are the pieces.
        const std::vector<CEnemy01*> pieces = TasksOf<CEnemy01>(*World().pEnemyList);
        // Stops the case on a wrong count, because the loop below indexes pieces up to c.splits.
        ASSERT_EQ(static_cast<int>(pieces.size()), c.splits);
        for (int i = 0; i < c.splits; ++i) {
            // Five pieces 72 degrees apart fill the circle at distance 6. Piece 1, for example,
            // lies at about (401.85, 305.71).
            const float a = static_cast<float>(i) * 72.0f * 3.1415927f / 180.0f;
            EXPECT_NEAR(pieces[i]->fPos.x, 400.0f + std::cos(a) * 6.0f, 1e-4);
            EXPECT_NEAR(pieces[i]->fPos.y, 300.0f + std::sin(a) * 6.0f, 1e-4);
            // The last digit is kept and the tens become 1: type 31 splits into 11s and 32 into
            // 12s. These do not split again.
            EXPECT_EQ(pieces[i]->iType, 10 + c.type % 10);
            EXPECT_EQ(pieces[i]->iPattern, 5);
            EXPECT_EQ(pieces[i]->pFormation, nullptr);
        }
        const std::vector<CScore*> popUps = TasksOf<CScore>(*World().pScoreList);
        ASSERT_EQ(popUps.size(), c.scoreAdded > 0 ? 1u : 0u);
        EXPECT_EQ(World().Score, c.scoreAdded);
        if (!popUps.empty()) {
            EXPECT_EQ(popUps[0]->fPos.x, scr.x);
            EXPECT_EQ(popUps[0]->fPos.y, scr.y);
        }
    }
}

TEST_F(EnemyDestroyTest, DebrisLiesWithinTheBodyRadius) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 31, 0);
    enemy->fHP = -5.0f;
    World().pEnemyList->Move();
    for (CBreakEffect* piece : TasksOf<CBreakEffect>(*World().pBreakEffectList)) {
        // 12 is the body radius of type 31; the small extra allows for float rounding. Each piece
        // is half that size.
        EXPECT_LE(std::hypot(piece->fPos.x - 400.0f, piece->fPos.y - 300.0f), 12.0f + 1e-3f);
        EXPECT_EQ(piece->fSize, 6.0f);
    }
}

TEST_F(EnemyDestroyTest, OpeningEnemiesGiveNoScore) {
    // Here the constructor gets pattern 900 and clears the score flag itself, unlike the table
    // above, where it is cleared by hand.
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 31, 900);
    EXPECT_EQ(enemy->iScoreFlag, 0);
    enemy->fHP = 0.0f;
    World().pEnemyList->Move();
    EXPECT_EQ(World().pScoreList->Count(), 0);
    EXPECT_EQ(World().pEnemyList->Count(), 0); // and no split either
    EXPECT_EQ(World().Score, 0);
}

TEST_F(EnemyDestroyTest, FinalBossBurnsForThreeSecondsThenBreaksUp) {
    // The boss must be able to burn and break up with no heroine in the world.
    World().pPlayer = nullptr;
    CEnemy01* boss = Spawn(400.0f, 300.0f, 45, 0);
    // The pattern is held both by the enemy and by its move object, so the two are set together to
    // keep them in step.
    boss->iPattern = boss->pMove->iPattern = 109;
    boss->fHP = 0.0f;
    int frames = 0;
    int explosionFrames = 0;
    int lastExplosion = 0;
    // The limit of 400 passes ends the test if the boss never goes.
    while (World().pEnemyList->Count() == 1 && frames < 400) {
        const int before = World().pSideWinderExplode->Count();
        kit::Flip();
        World().pEnemyList->Move();
        ++frames;
        // Once the count drops the boss is deleted, so its fields are read only while it is still
        // listed. During the burning it cannot be hit and its gauge is already gone.
        if (World().pEnemyList->Count() == 1) {
            EXPECT_EQ(boss->iHitEnable, 0);
            EXPECT_EQ(boss->pGauge, nullptr);
            if (World().pSideWinderExplode->Count() > before) {
                EXPECT_EQ(PlaysOf(World().hSeExplode01), 1);
                if (lastExplosion > 0) {
                    // Five passes give 0.084 s and six give 0.1008 s, so the sixth is the first to
                    // pass the interval.
                    EXPECT_EQ(frames - lastExplosion, 6); // once 0.1 s has passed
                }
                lastExplosion = frames;
                ++explosionFrames;
            }
        }
    }
    EXPECT_EQ(frames, 180); // 3 s at 0.0168, then the frame that ends it
    // 29 intervals of six passes take up 174 passes. The next would fall on pass 180, which ends
    // the boss and is not counted here.
    EXPECT_EQ(explosionFrames, 29);
    EXPECT_EQ(World().pBreakEffectList->Count(), 300);
    // The last Flip came just before the final pass, so this sound belongs to the moment of
    // breaking up.
    EXPECT_EQ(PlaysOf(World().hSeExplode02), 1);
    EXPECT_EQ(World().pScoreList->Count(), 0);
    std::vector<float> angles;
    for (CExplode* explode : TasksOf<CExplode>(*World().pSideWinderExplode)) {
        angles.push_back(explode->fAngle);
    }
    ASSERT_GE(angles.size(), 12u);
    // The last twelve explosions in the list form a full ring, from 0 to 330 degrees in steps of
    // 30.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(angles[angles.size() - 12 + i], static_cast<float>(i) * 30.0f);
    }
}

// Before its last stage, running out of hit points only takes it to the next stage.
TEST_F(EnemyDestroyTest, FinalBossIsNotDestroyedBeforeItsLastStage) {
    CEnemy01* boss = Spawn(400.0f, 300.0f, 45, 0);
    boss->iPattern = boss->pMove->iPattern = 104;
    boss->fHP = 0.0f;
    MoveEnemies(1.0f);
    EXPECT_EQ(World().pEnemyList->Count(), 1);
    // The count alone would prove little, since a burning boss also stays listed for three
    // seconds; the new pattern and the refilled hit points show that it moved on a stage.
    EXPECT_EQ(boss->iPattern, 109);
    EXPECT_EQ(boss->fHP, 950.0f);
}

TEST_F(EnemyDestroyTest, FinalBossGivesTheHeroineHerWeaponsBack) {
    CPlayer* player = new CPlayer();
    player->ShotEnable = 0;
    player->OptionEnable = 0;
    CEnemy01* boss = Spawn(400.0f, 300.0f, 45, 0);
    boss->iPattern = boss->pMove->iPattern = 109;
    boss->fHP = -1.0f;
    // 3.1 s comes to 185 passes, a few more than the 180 the burning takes.
    MoveEnemies(3.1f);
    EXPECT_EQ(World().pEnemyList->Count(), 0);
    EXPECT_EQ(player->ShotEnable, 1);
    EXPECT_EQ(player->OptionEnable, 1);
}

struct EscapeCase {
    float x, y;
    bool stays;
};

// The area spans 335 to 475 across and 240 to 350 in height, widened on each side by the body
// radius of 6. An enemy exactly on the widened edge stays.
TEST_F(EnemyDestroyTest, LeavesThePlayAreaOnlyAfterHavingBeenInView) {
    const EscapeCase cases[] = {
        {475.0f + 6.0f, 300.0f, true},   {475.0f + 6.01f, 300.0f, false}, {335.0f - 6.0f, 300.0f, true},
        {335.0f - 6.01f, 300.0f, false}, {400.0f, 356.0f, true},          {400.0f, 356.01f, false},
        {400.0f, 234.0f, true},          {400.0f, 233.99f, false},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        World().pEnemyList->Clear();
        CEnemy01* enemy = Spawn(400.0f, 300.0f, 10, 0);
        // The first pass sees the enemy inside the area and sets iInView; without that flag,
        // moving it outside would not remove it.
        World().pEnemyList->Move();
        ASSERT_EQ(enemy->iInView, 1);
        enemy->fPos.x = c.x;
        enemy->fPos.y = c.y;
        World().pEnemyList->Move();
        EXPECT_EQ(World().pEnemyList->Count(), c.stays ? 1 : 0);
    }
    // These lists are not cleared between cases, so the zeros cover every escape in the loop.
    EXPECT_EQ(World().pBreakEffectList->Count(), 0); // escaping leaves no debris
    EXPECT_EQ(World().pScoreList->Count(), 0);
}

TEST_F(EnemyDestroyTest, AnEnemyNeverInViewIsNeverRemovedByTheEscapeTest) {
    CEnemy01* enemy = Spawn(700.0f, 300.0f, 10, 0);
    MoveEnemies(3.0f);
    EXPECT_EQ(enemy->iInView, 0);
    EXPECT_EQ(World().pEnemyList->Count(), 1);
    // Having been in view would now let it be removed at x = 700, so iNoEscape is what holds it
    // here.
    enemy->iNoEscape = 1;
    enemy->iInView = 1;
    MoveEnemies(1.0f);
    EXPECT_EQ(World().pEnemyList->Count(), 1);
}

TEST_F(EnemyDestroyTest, HitFlashShowsWhiteForOneDrawnFrame) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 12, 0);
    const kit::Color white = kit::MakeColor(255, 255, 255);
    enemy->iHitFlash = 1;
    // No Move runs between the two draws: drawing itself uses up the flash, and the second draw is
    // back to the type's red.
    for (kit::Color expected : {white, kit::MakeColor(255, 0, 0)}) {
        kit::Flip();
        enemy->Draw();
        const kit::FrameLog& log = kit::CurrentFrameLog();
        ASSERT_EQ(log.draws.size(), 1u);
        EXPECT_EQ(log.draws[0].kind, kit::DrawKind::Sphere3D);
        EXPECT_EQ(log.draws[0].color, expected);
        EXPECT_EQ(log.draws[0].color2, white);
        EXPECT_EQ(log.draws[0].radius, 6.0f);
        EXPECT_EQ(log.draws[0].divisions, 32);
    }
}

TEST_F(EnemyDestroyTest, GaugeTrailsTheHitPointsAtThreeThousandASecond) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 33, 0);
    enemy->fHP = 810.0f;
    enemy->Move();
    EXPECT_EQ(enemy->pGauge->fNow, 810.0f);
    // Full is 1810. One pass takes off 3000 x 0.0168 = 50.4, so the shown value is 1759.6 while
    // fNow drops to 810 at once.
    EXPECT_FLOAT_EQ(enemy->pGauge->fShown, 1810.0f - 3000.0f * 0.0168f);
    MoveEnemies(0.4f);
    // The gap of 1000 closes in 20 passes; the later ones must leave the value at exactly 810 and
    // not below.
    EXPECT_EQ(enemy->pGauge->fShown, 810.0f);

    kit::Flip();
    enemy->Draw();
    const kit::FrameLog& log = kit::CurrentFrameLog();
    ASSERT_EQ(log.draws.size(), 3u);
    const int x = static_cast<int>(enemy->scrHitPos.x);
    const int y = static_cast<int>(enemy->scrHitPos.y);
    EXPECT_EQ(log.draws[1].kind, kit::DrawKind::Box);
    EXPECT_TRUE(log.draws[1].filled);
    EXPECT_EQ(log.draws[1].x1, x + 1);
    // The bar is 50 pixels wide when full, so 810 of 1810 gives about 22.4. The sum is truncated
    // once at the end, so the fraction of the screen position counts too.
    EXPECT_EQ(log.draws[1].x2, static_cast<int>(enemy->scrHitPos.x + 1.0f + 810.0f * 50.0f / 1810.0f));
    EXPECT_EQ(log.draws[1].color, World().ColorTarget2);
    EXPECT_FALSE(log.draws[2].filled);
    // The outline leaves one pixel on each side of the 50 pixel bar, hence 52.
    EXPECT_EQ(log.draws[2].x2, x + 52);
    EXPECT_EQ(log.draws[2].y2, y + 11);
}

} // namespace
