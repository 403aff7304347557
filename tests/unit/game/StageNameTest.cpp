// The stage-name banners: slide-in and fade-in, the hold, and the stretch-and-fade about a fixed
// centre.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "flow/StageName.h"

namespace {

// Both banner images are made here at the very sizes the tests expect back as width and height:
// 300 by 60 for kind 0, 200 by 40 for kind 1.
class StageNameTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        World().hImgStageName01[0] = kit::MakeScreen(300, 60, true);
        World().hImgStageName01[1] = kit::MakeScreen(200, 40, true);
    }
    // Steps the banner frame by frame and stops on the first frame whose Timer reaches the time,
    // so it can overshoot by part of a frame; callers allow for that in their tolerances. The
    // assertion ends the loop if the banner finishes early, but it only leaves this helper, not
    // the calling test.
    static void RunUntil(CStageName& banner, float time) {
        while (banner.Timer < time) {
            ASSERT_EQ(banner.Move(), 1);
        }
    }
};

TEST_F(StageNameTest, EachKindSlidesInFadesInAndHolds) {
    const struct {
        int kind;
        float left, top, width, height;
        float slide; // where the slide settles, in pixels
        float holdUntil;
    } cases[] = {
        {0, 450.0f, 460.0f, 300.0f, 60.0f, -40.0f, 4.8f},
        {1, 300.0f, 420.0f, 200.0f, 40.0f, 60.0f, 4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto& banner = *new CStageName(c.kind);
        EXPECT_EQ(banner.fLeft, c.left);
        EXPECT_EQ(banner.fTop, c.top);
        EXPECT_EQ(banner.fWidth, c.width);
        EXPECT_EQ(banner.fRight, c.left + c.width);
        EXPECT_EQ(banner.fBottom, c.top + c.height);
        RunUntil(banner, 1.0f);
        EXPECT_NEAR(banner.fAlpha, 255.0f, 5.0f);
        // Sampled just short of the hold's end, so an overshooting frame doesn't run into the
        // stretch. Kind 0 should then rest near 450 - 40 = 410, kind 1 near 300 + 60 = 360.
        RunUntil(banner, c.holdUntil - 0.05f);
        EXPECT_NEAR(banner.fLeft - c.left, c.slide, 1.5f);
        EXPECT_EQ(banner.fWidth, c.width);
        EXPECT_EQ(banner.fAlpha, 255.0f);
    }
}

TEST_F(StageNameTest, FadeOutStretchesAboutAFixedCentreUntilGone) {
    auto& banner = *new CStageName(1);
    RunUntil(banner, 4.4f);
    const float centreX = banner.fLeft + banner.fWidth / 2.0f;
    const float centreY = banner.fTop + banner.fHeight / 2.0f;
    int frames = 0;
    while (banner.Move() == 1) {
        ++frames;
        EXPECT_NEAR((banner.fLeft + banner.fRight) / 2.0f, centreX, 0.01f);
        EXPECT_NEAR((banner.fTop + banner.fBottom) / 2.0f, centreY, 0.01f);
        EXPECT_GE(banner.fHeight, 0.0f);
    }
    // Counted from 4.4 s: about 0.1 s of hold is left up to 4.5 s, then 1.0 s of stretching.
    EXPECT_NEAR(frames * World().OneFrameTime, 1.1f, 0.05f);
    // Forty pixels high, it flattens at 100 px/s and stays at height 0 while it keeps widening.
    EXPECT_EQ(banner.fHeight, 0.0f);
    EXPECT_NEAR(banner.fWidth, 200.0f + 250.0f * 1.0f, 10.0f);
    EXPECT_EQ(banner.fAlpha, 0.0f);
}

TEST_F(StageNameTest, DrawsStretchedIntoItsRectangleAtItsOpacity) {
    auto& banner = *new CStageName(0);
    RunUntil(banner, 0.5f);
    kit::Flip();
    banner.Draw();
    const kit::FrameLog& log = kit::CurrentFrameLog();
    ASSERT_EQ(log.draws.size(), 1u);
    const kit::DrawRecord& d = log.draws[0];
    EXPECT_EQ(d.kind, kit::DrawKind::ImageStretched);
    // The draw takes whole pixels, cut toward zero, so the expected edges go through int as well.
    EXPECT_EQ(d.x1, static_cast<float>(static_cast<int>(banner.fLeft)));
    EXPECT_EQ(d.x2, static_cast<float>(static_cast<int>(banner.fRight)));
    EXPECT_EQ(d.blendParam, static_cast<int>(banner.fAlpha));
}

} // namespace
