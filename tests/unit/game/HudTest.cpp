// The HUD and the score pop-ups: the board and opacity following the heroine's height, lives and
// faces, the sixteen missile icons, the multiplier table and the high score following the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameFixture.h"
#include "flow/Score.h"
#include "flow/System.h"
#include "player/Player.h"

namespace {

// Runs the real HUD and score pop-ups by hand and checks their fields and the draws they leave in
// the frame log. Each HUD test makes a CSystem, sets the shared World() state it reads (the
// heroine's height, the lock count, the scores) and steps it with HudFrame. Draws are told apart
// by picture handle, so SetUp gives the cursor, faces and icons handles of their own. Pop-ups
// change the shared score as soon as they are constructed, so those tests set the score first.
class HudTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Pictures of our own, so that the draws show whatever pictures have been built.
        World().hImgOruLoop = kit::MakeScreen(8, 8, true);
        // DrawsOf finds a face by its handle alone, so the four faces must not share a picture.
        for (int& face : World().hImgOruFace) {
            face = kit::MakeScreen(8, 8, true);
        }
        for (int& icon : World().hImgSideWinder) {
            icon = kit::MakeScreen(8, 8, true);
        }
    }
    // The HUD's own frame: its Move, then its Draw into a fresh log.
    static void HudFrame(CSystem& hud) {
        // Flip comes between the two calls so that the current log holds what this Draw alone put
        // there; without it, draws of earlier frames would be counted too.
        hud.Move();
        kit::Flip();
        hud.Draw();
    }
    static std::vector<kit::DrawRecord> DrawsOf(int image) {
        std::vector<kit::DrawRecord> found;
        for (const kit::DrawRecord& d : kit::CurrentFrameLog().draws) {
            // Text and other kinds of draw are left out even if their handle number happens to
            // match the picture's.
            if (d.handle == image && d.kind == kit::DrawKind::ImageRotated) {
                found.push_back(d);
            }
        }
        return found;
    }
};

TEST_F(HudTest, BoardSlidesAwayAndFadesWhileTheHeroineIsNearTheTop) {
    auto* hud = new CSystem();
    World().PlayerHitScrPos.y = 90.0f;
    int frames = 0;
    while (hud->BoardY > -54.0f) {
        HudFrame(*hud);
        ++frames;
    }
    // 54 pixels in 0.108 s is 500 a second: at a step of 0.0168 s that is 8.4 pixels a frame, so 7
    // frames or 0.118 s. The tolerance is a little over one frame.
    EXPECT_NEAR(frames * World().OneFrameTime, 0.108f, 0.02f);
    EXPECT_FLOAT_EQ(hud->FaceAlpha, 25.0f);
    HudFrame(*hud);
    // One more frame at the same height must hold the board at exactly -54 and not carry it
    // further.
    EXPECT_EQ(hud->BoardY, -54.0f);
    World().PlayerHitScrPos.y = 300.0f;
    frames = 0;
    while (hud->BoardY < 0.0f) {
        HudFrame(*hud);
        ++frames;
    }
    // The way back is slower: 54 pixels in 0.36 s is 150 a second, about 22 frames.
    EXPECT_NEAR(frames * World().OneFrameTime, 0.36f, 0.02f);
    EXPECT_EQ(hud->BoardY, 0.0f);
}

TEST_F(HudTest, OpacityFollowsTheHeroinesHeight) {
    // Opacity is level at 25 up to a height of 110 and level at 255 from 250 down. The case at 175
    // lies on the slope between, at half opacity.
    const struct {
        float y;
        float alpha;
    } cases[] = {{0.0f, 25.0f}, {110.0f, 25.0f}, {175.0f, 127.5f}, {250.0f, 255.0f}, {590.0f, 255.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        World().PlayerHitScrPos.y = c.y;
        // The height is set before the HUD is made because the next check reads FaceAlpha before
        // any Move: the constructor has to work it out already.
        CSystem& hud = *new CSystem();
        EXPECT_FLOAT_EQ(hud.FaceAlpha, c.alpha);
        HudFrame(hud);
        for (const kit::DrawRecord& d : kit::CurrentFrameLog().draws) {
            if (d.kind == kit::DrawKind::Text) {
                // The draw takes a whole number, so 127.5 must come out as 127, cut and not
                // rounded.
                EXPECT_EQ(d.blendParam, static_cast<int>(c.alpha));
            }
        }
    }
}

TEST_F(HudTest, OneCursorPerLifeAndTheFaceByLivesLeft) {
    auto* player = new CPlayer();
    CSystem& hud = *new CSystem();
    // Four lives or more show face 0, three or two show face 1, one shows face 2, and none or
    // fewer show face 3. The case of -1 checks that a negative count draws no cursor and stays
    // within the four faces.
    const struct {
        int lives;
        int face;
    } cases[] = {{6, 0}, {4, 0}, {3, 1}, {2, 1}, {1, 2}, {0, 3}, {-1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        player->iLife = c.lives;
        HudFrame(hud);
        const std::vector<kit::DrawRecord> cursors = DrawsOf(World().hImgOruLoop);
        // An ASSERT, because the loop below reads the cursors by position. With 6 lives they stand
        // at x = 100, 134, and so on to 270.
        ASSERT_EQ(cursors.size(), static_cast<size_t>(c.lives > 0 ? c.lives : 0));
        for (size_t i = 0; i < cursors.size(); ++i) {
            EXPECT_EQ(cursors[i].x1, 100.0f + 34.0f * static_cast<float>(i));
            EXPECT_EQ(cursors[i].y1, 27.0f);
        }
        for (int face = 0; face < 4; ++face) {
            // Checking all four pictures proves that the right face is drawn once and that no
            // other is drawn with it.
            EXPECT_EQ(DrawsOf(World().hImgOruFace[face]).size(), face == c.face ? 1u : 0u) << face;
        }
    }
}

TEST_F(HudTest, NoFaceOrLivesWithoutTheHeroine) {
    CSystem& hud = *new CSystem();
    HudFrame(hud);
    // No CPlayer was made in this test, so the HUD must cope without one and still write the score
    // lines.
    EXPECT_TRUE(DrawsOf(World().hImgOruLoop).empty());
    EXPECT_TRUE(DrewText(kit::CurrentFrameLog(), "HI-SCORE:" + std::to_string(World().HiScore)));
}

TEST_F(HudTest, SixteenIconsRiseIntoViewLitByTheLocks) {
    CSystem& hud = *new CSystem();
    for (int i = 0; i < 60; ++i) {
        HudFrame(hud);
    }
    EXPECT_GT(hud.IconY, 600.0f); // still below the screen in the first second
    for (int i = 0; i < 60; ++i) {
        HudFrame(hud);
    }
    // After 120 frames, about 2 s, the icons must rest at exactly 555; the draws below are checked
    // against that height.
    EXPECT_EQ(hud.IconY, 555.0f);
    // No lock, some locks and a lock for every icon: both ends of the range and a mixed row.
    for (const int locks : {0, 5, 16}) {
        SCOPED_TRACE(locks);
        World().LockOnCount = locks;
        HudFrame(hud);
        int lit = 0, dim = 0;
        int index = 0;
        for (const kit::DrawRecord& d : kit::CurrentFrameLog().draws) {
            const int* icons = World().hImgSideWinder;
            // std::find returns the end pointer, icons + 3, for a handle that is not an icon, so
            // other rotated pictures are skipped and do not advance index.
            if (d.kind != kit::DrawKind::ImageRotated || std::find(icons, icons + 3, d.handle) == icons + 3) {
                continue;
            }
            EXPECT_EQ(d.x1, 221.0f + 23.0f * static_cast<float>(index));
            EXPECT_EQ(d.y1, 555.0f);
            // The angle is 30 degrees in radians.
            EXPECT_NEAR(d.angle, 0.5235988, 1e-6);
            if (index < locks) {
                ++lit;
                EXPECT_EQ(d.blendParam, 255);
                // IconFrame can be read after the frame because HudFrame draws after its Move: the
                // value is still the one Draw used. When it is 2, lit and dim icons share a
                // picture and opacity alone tells them apart.
                EXPECT_EQ(d.handle, World().hImgSideWinder[hud.IconFrame]);
            } else {
                ++dim;
                EXPECT_EQ(d.blendParam, 127);
                EXPECT_EQ(d.handle, World().hImgSideWinder[2]);
            }
            ++index;
        }
        EXPECT_EQ(lit, locks);
        EXPECT_EQ(dim, 16 - locks);
    }
}

TEST_F(HudTest, LitIconsCycleThroughTheirThreeFrames) {
    CSystem& hud = *new CSystem();
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        // Move alone advances the animation, so nothing is drawn here.
        hud.Move();
        seen.push_back(hud.IconFrame);
    }
    // A new frame every second step at 0.0168 s (the timer must pass 0.02).
    const std::vector<int> expected = {2, 0, 0, 1, 1, 2, 2, 0};
    // One step gives 0.0168, not yet past 0.02; the second gives 0.0336 and changes the frame. The
    // timer then starts again from zero: if the remainder of 0.0136 were kept, the third step
    // would reach 0.0304 and change the frame too early.
    EXPECT_EQ(seen, expected);
}

TEST_F(HudTest, PopUpsAddTheValueTimesTheMultiplier) {
    // Indices outside 0 to 15, here 16, 20 and -1, must fall back to a multiplier of 1. A
    // multiplier of 1 is not written out, so the text is then the bare value.
    const struct {
        int bonusIndex;
        int shownMultiplier;
        const char* text;
    } cases[] = {{0, 1, "100"},        {3, 8, "8×100"}, {1, 2, "2×100"}, {9, 64, "64×100"},
                 {15, 256, "256×100"}, {16, 1, "100"},  {20, 1, "100"},  {-1, 1, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonusIndex);
        World().Score = 0;
        auto* score = new CScore({300.0f, 200.0f, 0.0f}, c.bonusIndex, 100);
        EXPECT_EQ(score->iMultiplier, c.shownMultiplier);
        // The score is added by the constructor, before any Move or Draw. With index 3 the
        // multiplier is 8, so a value of 100 adds 800.
        EXPECT_EQ(World().Score, 100 * c.shownMultiplier);
        kit::Flip();
        score->Draw();
        EXPECT_TRUE(DrewText(kit::CurrentFrameLog(), c.text));
    }
}

TEST_F(HudTest, AnExactMultiplierTable) {
    const int table[16] = {1, 2, 4, 8, 12, 16, 24, 32, 48, 64, 80, 96, 128, 160, 192, 256};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(CScore::Multiplier(i), table[i]) << i;
    }
}

TEST_F(HudTest, HighScoreFollowsTheScoreOncePassed) {
    World().HiScore = 1000;
    World().Score = 900;
    // 900 + 50 is 950, still under the high score of 1000, so neither the high score nor the flag
    // may change.
    new CScore({0.0f, 0.0f, 0.0f}, 0, 50);
    EXPECT_EQ(World().HiScore, 1000);
    EXPECT_EQ(World().NewRecordFlag, 0);
    // Index 1 doubles the value: 950 + 200 is 1150, which passes 1000 and takes the high score
    // along.
    new CScore({0.0f, 0.0f, 0.0f}, 1, 100);
    EXPECT_EQ(World().Score, 1150);
    EXPECT_EQ(World().HiScore, 1150);
    EXPECT_EQ(World().NewRecordFlag, 1);
    CSystem& hud = *new CSystem();
    HudFrame(hud);
    EXPECT_TRUE(DrewText(kit::CurrentFrameLog(), "HI-SCORE:1150"));
    // The three leading spaces make this label as long as "HI-SCORE:" and are part of the text
    // drawn.
    EXPECT_TRUE(DrewText(kit::CurrentFrameLog(), "   SCORE:1150"));
}

TEST_F(HudTest, PopUpDriftsUpRightAndLivesAboutOneSecond) {
    auto* score = new CScore({300.0f, 200.0f, 0.0f}, 0, 100);
    int frames = 0;
    // Move returns 1 for as long as the pop-up lives; the step that ends it is not counted.
    while (score->Move() == 1) {
        ++frames;
    }
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.02f);
    EXPECT_NEAR(score->fPos.x, 325.0f, 0.5f);
    // Screen y grows downwards, so 175 is 25 pixels above the start.
    EXPECT_NEAR(score->fPos.y, 175.0f, 0.5f);
    EXPECT_EQ(score->fAlpha, 0.0f);
}

} // namespace
