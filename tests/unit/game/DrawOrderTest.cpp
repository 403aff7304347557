// What can hit her is drawn over everything else in play: enemy bullets and homing lasers come
// after the smoke, explosions, sparks, debris, lock rings and markers, in the real frame log.
#include <algorithm>
#include <set>

#include "LockOnFixture.h"
#include "effect/BreakEffect.h"
#include "effect/Bullet01.h"
#include "effect/Bullet02.h"
#include "effect/Explode.h"
#include "effect/ShotSpark.h"
#include "player/PlayerCrashDebris.h"
#include "weapon/HomingLaserList.h"
#include "weapon/SideWinderEffect.h"
#include "weapon/SideWinderExplode.h"

namespace {

// Puts one of each effect, a lock-on and all three kinds of enemy fire into the world, runs a
// single draw pass and splits its log at the first record of enemy fire. The part before must hold
// every effect, and the part after nothing but fire. Constructing the objects is enough to have
// them drawn. DrawPass is called directly, without a frame of movement, so they are drawn as they
// were made.
class DrawOrderTest : public LockOnFixture {};

// An empty handle set accepts any record of the kind; the triangles, circles and lines are looked
// up that way. With handles given, one matching record is enough, so an animated effect passes on
// whichever of its images it shows.
bool Drew(const kit::FrameLog& log, kit::DrawKind kind, const std::set<int>& handles = {}) {
    return std::any_of(log.draws.begin(), log.draws.end(), [&](const kit::DrawRecord& draw) {
        return draw.kind == kind && (handles.empty() || handles.count(draw.handle) == 1);
    });
}

TEST_F(DrawOrderTest, EnemyFireIsDrawnOverEveryEffectAndTheLockOn) {
    const CWorld& world = World();
    CEnemy01& enemy = Enemy(440.0f, 300.0f);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    // The rings and the marker in the log come from this lock. Without it the checks for them
    // further down would fail for a reason that has nothing to do with order.
    ASSERT_EQ(Locks().size(), 1u);
    ASSERT_EQ(Markers().size(), 1u);

    const kit::Vec3 screen{420.0f, 300.0f, 0.5f};
    // The fire is created before the effects on purpose: if things were drawn simply in the order
    // they were made, the bullets would come first and the test would fail.
    new CBullet01(screen, 0.0f, 0.0f);
    new CBullet02(screen, 0.0f, 0.0f);
    new CHomingLaserList(screen, 300.0f, 0.0f, 8, 0);
    new CSideWinderEffect(screen, 0.0f, 0.0f);
    new CSideWinderExplode(screen, 0.0f, 0.0f);
    new CExplode(screen, 0.0f, 0.0f);
    new CShotSpark(screen);
    new CBreakEffect(405.0f, 300.0f, 0.0f, 5.0f);
    new CPlayerCrashDebris(405.0f, 300.0f, 400.0f);
    World().DrawPass();
    // Nothing has flipped since the pass, so its records are still in the current log, not the
    // previous one.
    const kit::FrameLog& log = kit::CurrentFrameLog();

    const std::set<int> fire = {world.hImgEnemyBullet01, world.hImgEnemyBullet02, world.hImgLaser};
    const auto first = std::find_if(log.draws.begin(), log.draws.end(), [&](const kit::DrawRecord& draw) {
        return draw.kind == kit::DrawKind::ImageRotated && fire.count(draw.handle) == 1;
    });
    // With no fire in the log, the second part would be empty and the loop over it would pass
    // without checking anything.
    ASSERT_NE(first, log.draws.end());
    kit::FrameLog before;
    before.draws.assign(log.draws.begin(), first);
    kit::FrameLog after;
    after.draws.assign(first, log.draws.end());

    // Everything but the enemy fire is already drawn when the first bullet is...
    EXPECT_TRUE(Drew(before, kit::DrawKind::ImageRotated, {world.hImgSideWinderEffect})) << "smoke";
    EXPECT_TRUE(Drew(before, kit::DrawKind::ImageRotated,
                     {std::begin(world.hImgExplode01), std::end(world.hImgExplode01)}))
        << "missile blast";
    EXPECT_TRUE(Drew(before, kit::DrawKind::ImageRotated,
                     {std::begin(world.hImgExplode02), std::end(world.hImgExplode02)}))
        << "explosion";
    EXPECT_TRUE(
        Drew(before, kit::DrawKind::ImageRotated, {std::begin(world.hImgSpark), std::end(world.hImgSpark)}))
        << "spark";
    EXPECT_TRUE(Drew(before, kit::DrawKind::Triangle3D)) << "debris";
    EXPECT_TRUE(Drew(before, kit::DrawKind::Circle)) << "lock rings";
    EXPECT_TRUE(Drew(before, kit::DrawKind::Line)) << "the marker";
    EXPECT_TRUE(Drew(before, kit::DrawKind::ImageRotated, {world.hImgLockOnSight01})) << "the sight";
    // ...and from there on only bullets and lasers are drawn, all three kinds of them.
    for (const kit::DrawRecord& draw : after.draws) {
        EXPECT_TRUE(draw.kind == kit::DrawKind::ImageRotated && fire.count(draw.handle) == 1)
            << "record of kind " << static_cast<int>(draw.kind) << ", handle " << draw.handle;
    }
    // The loop above would also be content with a single kind of fire, so each of the three images
    // has to be found as well.
    for (const int handle : fire) {
        EXPECT_TRUE(Drew(after, kit::DrawKind::ImageRotated, {handle})) << "handle " << handle;
    }
}

} // namespace
