// Her whole figure stays in the picture wherever she can fly: depth held near her starting size,
// and at each depth the play box narrowed to what the screen shows. Her figure is measured on her
// skinned model in every pose of every motion, projected as the renderer draws it.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "PlayerFixture.h"
#include "core/Models.h"

namespace {

struct ScreenBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Add(const kit::Vec3& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

class PlayerInViewTest : public PlayerFixture {
protected:
    // Every vertex of her model where she is now, in each of her ten motions every half frame of
    // motion time, on screen. Leaves her model in motion 0.
    static ScreenBox FigureOnScreen(CPlayer& player) {
        ScreenBox box;
        kit::DetachAnim(player.hModel, player.iAttach);
        for (int motion = 0; motion <= 9; ++motion) {
            const int attach = kit::AttachAnim(player.hModel, motion);
            EXPECT_GE(attach, 0) << "motion " << motion;
            const float total = kit::AnimTotalTime(player.hModel, attach);
            for (float time = 0.0f; time <= total; time += 0.5f) {
                kit::SetAnimTime(player.hModel, attach, time);
                const kit::core::ModelDrawData* draw = kit::core::Models().PrepareDraw(player.hModel);
                for (const kit::core::ModelVertex& vertex : *draw->vertices) {
                    box.Add(kit::WorldToScreen(kit::TransformVector(vertex.position, draw->world)));
                }
            }
            kit::DetachAnim(player.hModel, attach);
        }
        player.iAttach = kit::AttachAnim(player.hModel, 0);
        return box;
    }

    // Holds the keys until she has stood still for a frame.
    void FlyUntilStopped(CPlayer& player, std::initializer_list<kit::Key> keys) {
        Hold(keys);
        kit::Vec3 last = player.fPos;
        for (int frame = 0; frame < 1000; ++frame) {
            Frame();
            if (player.fPos.x == last.x && player.fPos.y == last.y && player.fPos.z == last.z) {
                return;
            }
            last = player.fPos;
        }
        ADD_FAILURE() << "she never stopped";
    }
};

TEST_F(PlayerInViewTest, DepthStopsBetweenTwiceAndTwoThirdsHerStartingSize) {
    CPlayer& player = SpawnAfterEntry();
    const ScreenBox start = FigureOnScreen(player);
    FlyUntilStopped(player, {kit::Key::A});
    EXPECT_FLOAT_EQ(player.fPos.z, CPlayer::kNearestZ);
    const ScreenBox nearest = FigureOnScreen(player);
    FlyUntilStopped(player, {kit::Key::B});
    EXPECT_FLOAT_EQ(player.fPos.z, CPlayer::kFarthestZ);
    const ScreenBox farthest = FigureOnScreen(player);
    const float startHeight = start.bottom - start.top;
    EXPECT_NEAR((nearest.bottom - nearest.top) / startHeight, 2.0f, 0.15f);
    EXPECT_NEAR((farthest.bottom - farthest.top) / startHeight, 2.0f / 3.0f, 0.1f);
}

// At the nearest and farthest depth and at her starting one, each corner of the box keeps her hit
// point and every part of her figure inside the 800 x 600 picture. Where the screen, not the play
// box, stops her, her figure comes right up to the edges she flew toward.
TEST_F(PlayerInViewTest, EveryCornerAtEveryDepthKeepsHerWholeFigureInThePicture) {
    const struct {
        const char* name;
        kit::Key depthKey;
        bool screenStopsHer;
    } depths[] = {{"nearest", kit::Key::A, true},
                  {"starting", kit::Key::Count, true},
                  {"farthest", kit::Key::B, false}};
    const struct {
        const char* name;
        kit::Key across, upDown;
    } corners[] = {{"top left", kit::Key::Left, kit::Key::Up},
                   {"top right", kit::Key::Right, kit::Key::Up},
                   {"bottom left", kit::Key::Left, kit::Key::Down},
                   {"bottom right", kit::Key::Right, kit::Key::Down}};
    constexpr float kTouching = 8.0f; // pixels left between her figure and an edge that stops her
    for (const auto& depth : depths) {
        for (const auto& corner : corners) {
            SCOPED_TRACE(std::string(depth.name) + ", " + corner.name);
            CPlayer& player = SpawnAfterEntry();
            if (depth.depthKey != kit::Key::Count) {
                FlyUntilStopped(player, {depth.depthKey});
            }
            FlyUntilStopped(player, {corner.across, corner.upDown});
            const kit::Vec3 hit = player.scrHitPos;
            EXPECT_TRUE(hit.x >= 0.0f && hit.x <= 800.0f && hit.y >= 0.0f && hit.y <= 600.0f)
                << "hit point at " << hit.x << ", " << hit.y;
            const ScreenBox figure = FigureOnScreen(player);
            EXPECT_GE(figure.left, 0.0f);
            EXPECT_LE(figure.right, 800.0f);
            EXPECT_GE(figure.top, 0.0f);
            EXPECT_LE(figure.bottom, 600.0f);
            if (depth.screenStopsHer) {
                const bool left = corner.across == kit::Key::Left, up = corner.upDown == kit::Key::Up;
                EXPECT_LT(left ? figure.left : 800.0f - figure.right, kTouching);
                EXPECT_LT(up ? figure.top : 600.0f - figure.bottom, kTouching);
            }
            World().ClearAllButSystem();
        }
    }
}

// Far away the play box stops her before the screen does.
TEST_F(PlayerInViewTest, FarAwayThePlayBoxHolds) {
    const struct {
        kit::Key key;
        float x, y;
    } cases[] = {{kit::Key::Right, 465, -1},
                 {kit::Key::Left, 335, -1},
                 {kit::Key::Up, -1, 338},
                 {kit::Key::Down, -1, 238}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::KeyName(c.key));
        CPlayer& player = SpawnAfterEntry();
        FlyUntilStopped(player, {kit::Key::B});
        FlyUntilStopped(player, {c.key});
        if (c.x > 0) {
            EXPECT_FLOAT_EQ(player.fPos.x, c.x);
        }
        if (c.y > 0) {
            EXPECT_FLOAT_EQ(player.fPos.y, c.y);
        }
        World().ClearAllButSystem();
    }
}

// Coming nearer at the edge of the picture, she is drawn in with it, never left outside.
TEST_F(PlayerInViewTest, ComingNearerAtAnEdgeDrawsHerIn) {
    CPlayer& player = SpawnAfterEntry();
    FlyUntilStopped(player, {kit::Key::Right});
    const float x = player.fPos.x;
    FlyUntilStopped(player, {kit::Key::Right, kit::Key::A});
    EXPECT_LT(player.fPos.x, x);
    EXPECT_EQ(player.fPos.x, CPlayer::PlayBoxAt(player.fPos.z).fRight);
    EXPECT_LE(FigureOnScreen(player).right, 800.0f);
}

} // namespace
