// Camera maths: the game's camera maps known points to known pixels, and WorldToScreen agrees
// with ViewProjection() followed by the viewport transform the renderer applies.
#include <cmath>

#include "KitTestSupport.h"
#include "core/Camera.h"

namespace kit {
namespace {

// Pins down core::Camera's projection for an 800 by 600 picture: points to pixels, depth, the
// matrix route and the bounds of the view. The camera built here looks along +z from (400, 300, 0)
// with a 14 degree vertical angle, and leaves its near and far distances at their defaults. Tests
// take their own copy, so one may move it without touching the others. The last test goes through
// the kit's global calls instead, setting the camera and perspective before it projects anything.
core::Camera GameCamera() {
    core::Camera camera;
    camera.position = {400, 300, 0};
    camera.target = {400, 300, 10000};
    camera.up = {0, 1, 0};
    camera.fov = 14.0f * 3.1415927f / 180.0f;
    return camera;
}

TEST(Camera, GameCameraMapsKnownPoints) {
    const core::Camera camera = GameCamera();
    // Half of the 14 degree angle gives 410 * tan(7 degrees), about 50.34 units. The cases scale
    // this: 4/3 of it (67.1) reaches the right edge at x 800, and 2/3 of it to the left lands
    // halfway to the left edge, at x 200.
    const float halfHeight =
        410 * std::tan(7.0f * 3.1415927f / 180.0f); // world units from centre to top at z 410
    struct Case {
        Vec3 world;
        float x, y;
    };
    const Case cases[] = {
        {{400, 300, 410}, 400, 300},
        {{400, 300, 5000}, 400, 300},
        {{400, 300 + halfHeight, 410}, 400, 0},
        {{400, 300 - halfHeight, 410}, 400, 600},
        {{400 + halfHeight * 4 / 3, 300, 410}, 800, 300},
        {{400 - halfHeight * 2 / 3, 300 + halfHeight / 2, 410}, 200, 150},
    };
    for (const Case& c : cases) {
        const Vec3 screen = camera.WorldToScreen(c.world);
        EXPECT_NEAR(screen.x, c.x, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(screen.y, c.y, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_GT(screen.z, 0);
        EXPECT_LT(screen.z, 1);
    }
}

TEST(Camera, DepthRunsFromZeroAtNearToOneAtFar) {
    const core::Camera camera = GameCamera();
    // No near or far distance is set here, so these expectations also fix the defaults at 10 and
    // 20000.
    EXPECT_NEAR(camera.WorldToScreen({400, 300, 10}).z, 0, 1e-6f);
    EXPECT_NEAR(camera.WorldToScreen({400, 300, 20000}).z, 1, 1e-6f);
    EXPECT_LT(camera.WorldToScreen({400, 300, 400}).z, camera.WorldToScreen({400, 300, 420}).z);
}

TEST(Camera, WorldToScreenAgreesWithViewProjectionAndTheViewport) {
    core::Camera camera = GameCamera();
    // Moves the camera off every axis, with an up vector that is neither of unit length nor square
    // to the view direction, so the basis has to be straightened before both routes can agree.
    camera.position = {100, -50, -300};
    camera.target = {420, 310, 500};
    camera.up = {0.1f, 1, 0};
    const Matrix viewProjection = camera.ViewProjection();
    for (Vec3 world : {Vec3{400, 300, 410}, Vec3{380, 330, 900}, Vec3{450, 260, 200}}) {
        float clip[4];
        const float in[4] = {world.x, world.y, world.z, 1};
        for (int col = 0; col < 4; ++col) {
            clip[col] = 0;
            // Points are row vectors multiplied from the left, so the translation sits in the
            // matrix's fourth row; swapping the indices would apply the transpose.
            for (int row = 0; row < 4; ++row)
                clip[col] += in[row] * viewProjection.m[row][col];
        }
        // The standard viewport: x from -1..1 to 0..800, y up in clip space, rows counted down.
        const float pixelX = (clip[0] / clip[3] + 1) * 400;
        // Clip y of 1 gives row 0 and -1 gives row 600.
        const float pixelY = 600 - (clip[1] / clip[3] + 1) * 300;
        const Vec3 screen = camera.WorldToScreen(world);
        EXPECT_NEAR(screen.x, pixelX, 1e-3f);
        EXPECT_NEAR(screen.y, pixelY, 1e-3f);
        EXPECT_NEAR(screen.z, clip[2] / clip[3], 1e-6f);
    }
}

TEST(Camera, InViewIsTheFrustum) {
    const core::Camera camera = GameCamera();
    // The cases step one percent either side of this edge: at z 410, 49.8 units up is inside and
    // 50.8 is outside.
    const float edge = 410 * std::tan(7.0f * 3.1415927f / 180.0f);
    struct Case {
        Vec3 world;
        bool inside;
    };
    const Case cases[] = {
        {{400, 300, 410}, true},
        {{400, 300, 5}, false},
        {{400, 300, 19999}, true},
        {{400, 300, 20100}, false},
        {{400, 300, -100}, false},
        {{400, 300 + edge * 0.99f, 410}, true},
        {{400, 300 + edge * 1.01f, 410}, false},
        {{400 - edge * 4 / 3 * 1.01f, 300, 410}, false},
        {{400 + edge * 4 / 3 * 0.99f, 300, 410}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera.InView(c.world), c.inside) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
}

using test::HeadlessKit;

TEST_F(HeadlessKit, KitCameraCallsReachTheProjection) {
    SetCamera({400, 300, 0}, {400, 300, 10000}, {0, 1, 0});
    SetPerspective(14.0f * 3.1415927f / 180.0f);
    const Vec3 right = WorldToScreen({420, 300, 410});
    const Vec3 up = WorldToScreen({400, 320, 410});
    // About 5.96 pixels per unit at z 410, so 20 units right should land near x 519, and 20 up
    // near y 181.
    EXPECT_GT(right.x, 400);
    EXPECT_NEAR(right.y, 300, 1e-3f);
    EXPECT_LT(up.y, 300) << "+y in the world is up on the screen";
    EXPECT_TRUE(InCameraView({400, 300, 410}));
    EXPECT_FALSE(InCameraView({400, 300, -10}));
    // Moves only the depth limits; z 50 now falls short of the near distance of 100.
    SetNearFar(100, 1000);
    EXPECT_FALSE(InCameraView({400, 300, 50}));
}

} // namespace
} // namespace kit
