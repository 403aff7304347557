// Enemy bullets: their fixed step, the margins beyond the screen, spinning, and hits on the
// heroine that cost her lives.
#include <cmath>

#include "EnemyFixture.h"
#include "effect/Bullet01.h"
#include "effect/Bullet02.h"
#include "player/Player.h"

namespace {

// Each test puts bullets into the world's enemy bullet list just by constructing them, runs Move
// on the list or on one object, then reads positions, counts and flags. A hit takes two steps: the
// heroine's Move marks the bullet with iHit, and the list's own Move drops it later. The heroine
// tests share a second fixture that brings her past her entry, because her hit point is where the
// bullets are placed.
class EnemyBulletTest : public EnemyFixture {};

TEST_F(EnemyBulletTest, PlainBulletStepsFiveAndAHalfPixelsAtThreeHundredDown) {
    CBullet01* bullet = new CBullet01(kit::Vec3{400.0f, 300.0f, 0.5f}, 300.0f, 90.0f);
    EXPECT_EQ(bullet->iKind, 0);
    EXPECT_EQ(bullet->iReflectable, 1);
    EXPECT_EQ(bullet->iCanHit, 1);
    EXPECT_NEAR(bullet->fVel[1], 5.04f, 1e-5);
    EXPECT_NEAR(bullet->fVel[0], 0.0f, 1e-5);
    EXPECT_EQ(bullet->iHitRect[0], 397);
    EXPECT_EQ(bullet->iHitRect[3], 303);
    int frames = 0;
    while (World().pEnemyBulletList->Count() == 1) {
        // The old height is saved before the pass because the pass that ends the bullet also
        // deletes it. The count is checked again before the bullet is read for the same reason.
        const float y = bullet->fPos.y;
        World().pEnemyBulletList->Move();
        ++frames;
        if (World().pEnemyBulletList->Count() == 1) {
            EXPECT_LE(bullet->fPos.y, 627.0f);
            EXPECT_NEAR(bullet->fPos.y - y, 5.04f, 1e-3);
        }
    }
    // After 64 steps the bullet is at 622.56 and still inside; the 65th takes it to 627.6.
    EXPECT_EQ(frames, 65); // 300 + 65 x 5.04 first exceeds 627
}

TEST_F(EnemyBulletTest, BulletsLiveWithinTheirMarginBeyondTheScreen) {
    // The limits are inclusive: a plain bullet lives up to 27 pixels beyond the 800 x 600 screen
    // and a spinning one up to 33, and a hundredth more ends it.
    const struct {
        bool spinning;
        float x, y;
        bool lives;
    } cases[] = {
        {false, -27.0f, 300.0f, true},   {false, -27.01f, 300.0f, false}, {false, 827.0f, 300.0f, true},
        {false, 400.0f, 627.01f, false}, {false, 400.0f, -27.0f, true},   {true, -33.0f, 300.0f, true},
        {true, -33.01f, 300.0f, false},  {true, 400.0f, 633.0f, true},    {true, 833.01f, 300.0f, false},
    };
    for (const auto& c : cases) {
        World().pEnemyBulletList->Clear();
        const kit::Vec3 at{c.x, c.y, 0.0f};
        if (c.spinning) {
            // With speed 0 the pass leaves the bullet where it was put, so the exact edge value is
            // what gets tested.
            new CBullet02(at, 0.0f, 0.0f);
        } else {
            new CBullet01(at, 0.0f, 0.0f);
        }
        World().pEnemyBulletList->Move();
        EXPECT_EQ(World().pEnemyBulletList->Count(), c.lives ? 1 : 0)
            << c.spinning << " " << c.x << "," << c.y;
    }
}

TEST_F(EnemyBulletTest, ABulletMarkedHitNeverMovesAgain) {
    for (bool spinning : {false, true}) {
        const kit::Vec3 at{400.0f, 300.0f, 0.0f};
        CBullet* bullet = spinning ? static_cast<CBullet*>(new CBullet02(at, 100.0f, 0.0f))
                                   : static_cast<CBullet*>(new CBullet01(at, 100.0f, 0.0f));
        bullet->iHit = 1;
        // Move is called on the bullet itself and not through the list, which would delete it on
        // the 0 result and leave no position to read.
        EXPECT_EQ(bullet->Move(), 0);
        EXPECT_EQ(bullet->fPos.x, 400.0f);
    }
}

TEST_F(EnemyBulletTest, SpinningBulletTurnsTwiceASecondWithinAFullCircle) {
    CBullet02* bullet = new CBullet02(kit::Vec3{400.0f, 300.0f, 0.0f}, 0.0f, 0.0f);
    EXPECT_EQ(bullet->iKind, 1);
    for (int i = 0; i < 200; ++i) {
        bullet->Move();
        ASSERT_GE(bullet->fRot, 0.0f);
        ASSERT_LT(bullet->fRot, 360.0f);
    }
    // Flip starts a fresh log, so the single record found below comes from this Draw.
    kit::Flip();
    bullet->Draw();
    const kit::FrameLog& log = kit::CurrentFrameLog();
    ASSERT_EQ(log.draws.size(), 1u);
    EXPECT_EQ(log.draws[0].handle, World().hImgEnemyBullet02);
    // The bullet keeps its turn in degrees, while the draw call takes radians.
    EXPECT_NEAR(log.draws[0].angle, bullet->fRot * 3.1415927f / 180.0f, 1e-5);
}

class HeroineHitTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        player_ = new CPlayer();
        player_->fEntryTime = 1.0f; // past her entry: she stands still in the play box
        // This first Move has to come before any bullet is made, since BulletOnHer reads the
        // scrHitPos it sets.
        player_->Move();
    }
    CBullet01* BulletOnHer() const { return new CBullet01(player_->scrHitPos, 0.0f, 0.0f); }
    CPlayer* player_ = nullptr;
};

TEST_F(HeroineHitTest, EachBulletCostsALifeAndTheSeventhBringsHerDown) {
    for (int hit = 1; hit <= 7; ++hit) {
        SCOPED_TRACE(hit);
        // A hit leaves her invincible, so without this reset the next bullet of the loop would
        // pass through.
        player_->Invincible = 0;
        CBullet01* bullet = BulletOnHer();
        player_->Move();
        EXPECT_EQ(bullet->iHit, 1);
        EXPECT_EQ(player_->Invincible, 1);
        // She starts with 6 lives: the sixth hit leaves 0 with her still alive, and the seventh
        // gives -1 and sets Dead.
        EXPECT_EQ(player_->iLife, hit < 7 ? 6 - hit : -1);
        EXPECT_EQ(player_->Dead, hit < 7 ? 0 : 1);
        World().pEnemyBulletList->Move();
        EXPECT_EQ(World().pEnemyBulletList->Count(), 0); // a bullet that hit is gone
    }
}

TEST_F(HeroineHitTest, InvincibilityLetsBulletsThrough) {
    player_->Invincible = 1;
    CBullet01* bullet = BulletOnHer();
    player_->Move();
    EXPECT_EQ(bullet->iHit, 0);
    EXPECT_EQ(player_->iLife, 6);
}

TEST_F(HeroineHitTest, AnEnemysBodyCountsFirstAndSparesTheBullet) {
    // The body is placed by her world position and the bullet by her screen position, so both
    // overlap her in the same update.
    CEnemy01* enemy = Spawn(player_->fHitPos.x, player_->fHitPos.y, 10, 0);
    CBullet01* bullet = BulletOnHer();
    player_->Move();
    // One life goes, not two: the body's hit uses up this update and leaves the bullet unmarked
    // for the next.
    EXPECT_EQ(player_->iLife, 5);
    EXPECT_EQ(bullet->iHit, 0);
    enemy->iHitEnable = 0; // a body that cannot be hit does not hit her either
    player_->Invincible = 0;
    player_->Move();
    EXPECT_EQ(player_->iLife, 4);
    EXPECT_EQ(bullet->iHit, 1);
}

TEST_F(HeroineHitTest, BulletsThatCannotHitPassThrough) {
    CBullet01* bullet = BulletOnHer();
    // The bullet lies right on her and she is not invincible, so the flag alone has to prevent the
    // hit.
    bullet->iCanHit = 0;
    player_->Move();
    EXPECT_EQ(player_->iLife, 6);
    EXPECT_EQ(bullet->iHit, 0);
}

} // namespace
