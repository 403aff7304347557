// The heroine's shot: its flight, hit box and exit on the right.
#include "player/PlayerShot.h"
#include "GameFixture.h"

namespace {

// Fires single shots into an otherwise quiet world and checks their flight, hit box and drawing. A
// shot covers 3000 units per second, 50.4 per frame, and removes itself from the shot list once it
// is past x = 900, which is how the tests measure its life.
class PlayerShotTest : public GameFixture {};

TEST_F(PlayerShotTest, FliesRightUntilPastNineHundred) {
    const struct {
        const char* name;
        float x;
        int frames; // that it lives
    } cases[] = {
        {"from the left edge", -102.0f, 19}, {"from mid-screen", 400.0f, 9}, {"already past", 901.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* shot = new CPlayerShot(c.x, 300.0f, 0.5f);
        int lived = 0;
        while (World().pShotList->Count() > 0 && lived < 100) {
            if (lived == 1) {
                EXPECT_NEAR(shot->fPos.x, c.x + 3000.0f * 0.0168f, 1e-3f);
                EXPECT_FLOAT_EQ(shot->fPos.y, 300.0f);
            }
            Frame();
            ++lived;
        }
        // The frame that removes the shot is not counted. From -102 it stands at 855.6 after 19
        // moves and at 906 after the 20th, so it lives 19 frames.
        EXPECT_EQ(lived - 1, c.frames);
    }
}

TEST_F(PlayerShotTest, HitBoxIsSixtyTwoByFourteenAroundIt) {
    // Starts one step short of x = 100, so that the single frame below brings it there and sets
    // the hit box.
    auto* shot = new CPlayerShot(100.0f - 3000.0f * 0.0168f, 200.5f, 0.0f);
    Frame();
    EXPECT_EQ(shot->iHitRect[0], 69);
    // The box reaches 31 across and 7 up and down from the centre. The half in 200.5 shows the
    // edges being cut to whole numbers: 193.5 becomes 193 and 207.5 becomes 207.
    EXPECT_EQ(shot->iHitRect[1], 193);
    EXPECT_EQ(shot->iHitRect[2], 131);
    EXPECT_EQ(shot->iHitRect[3], 207);
}

TEST_F(PlayerShotTest, HarmlessShotsFlyAndDrawLikeTheOthers) {
    auto* harmless = new CPlayerShot(-102.0f, 455.0f, 400.0f, CPlayerShot::kHarmless);
    auto* real = new CPlayerShot(-102.0f, 480.0f, 400.0f);
    EXPECT_EQ(harmless->NoHit, 1);
    EXPECT_EQ(real->NoHit, 0);
    Frames(3);
    EXPECT_FLOAT_EQ(harmless->fPos.x, real->fPos.x);
    int drawn = 0;
    for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
        drawn += draw.kind == kit::DrawKind::ImageRotated && draw.handle == World().hImgShot ? 1 : 0;
    }
    EXPECT_EQ(drawn, 2);
}

} // namespace
