// The test card's screenshot, probed where TestCardLayout.h puts each draw.
#include <sstream>
#include <vector>

#include "E2eSupport.h"
#include "TestCardLayout.h"

namespace {

using e2e::Rgb;
using namespace testcard;

const Rgb kBackground{kClearRgb[0], kClearRgb[1], kClearRgb[2]};
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The card is run once for the whole suite, and its exit code, picture and reported sphere
// position are kept in static members that the tests only read. SetUp then checks that run before
// each test, so a failed run is reported by every test and no body probes a missing picture.
class TestCardScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shot_ = new e2e::TempFile(".png");
        const e2e::CommandResult result =
            e2e::Run(std::string(KIT_TESTCARD) + " --screenshot " + shot_->Path());
        exitCode_ = result.exitCode;
        // The output is read word by word, and the two numbers after "sphere-screen" are taken as
        // the projected centre. Other words are passed over, so the card may print more. If the
        // word never comes, the position stays at -1 and the sphere test stops at its first check.
        std::istringstream lines(result.output);
        std::string word;
        while (lines >> word) {
            if (word == "sphere-screen") lines >> sphereX_ >> sphereY_;
        }
        picture_ = new e2e::Picture;
        loaded_ = picture_->Load(shot_->Path());
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete shot_;
    }
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        ASSERT_TRUE(loaded_) << "no screenshot";
        // The probes are absolute pixel positions, so they hold only at this size.
        ASSERT_EQ(picture_->Width(), 800);
        ASSERT_EQ(picture_->Height(), 600);
    }

    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
        int tolerance;
    };
    // EXPECT rather than ASSERT lets the remaining probes run after a miss, so one run shows
    // everything that moved.
    static void ExpectProbes(const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            const Rgb seen = picture_->At(probe.x, probe.y);
            EXPECT_TRUE(e2e::Near(seen, probe.expected, probe.tolerance))
                << probe.what << " at (" << probe.x << ", " << probe.y << "): saw " << seen << ", expected "
                << probe.expected;
        }
    }
    // Pixels in the area that differ clearly from the background.
    static int InkedPixels(int x1, int y1, int x2, int y2) {
        // The right and bottom bounds are exclusive, as they are for the card's boxes.
        int count = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x)
                count += e2e::Near(picture_->At(x, y), kBackground, 24) ? 0 : 1;
        }
        return count;
    }

    static inline e2e::TempFile* shot_ = nullptr;
    static inline e2e::Picture* picture_ = nullptr;
    static inline int exitCode_ = -1;
    static inline bool loaded_ = false;
    static inline float sphereX_ = -1, sphereY_ = -1;
};

// A box covers x1 to x2 - 1 and y1 to y2 - 1. The probes therefore come in pairs: the last pixel
// inside must have the colour, and the next one out must still be background.
TEST_F(TestCardScreenshot, PrimitivesCoverExactlyTheirPixels) {
    ExpectProbes({
        {"filled box, top-left pixel", kRedBox.x1, kRedBox.y1, kRed, 2},
        {"filled box, last pixel", kRedBox.x2 - 1, kRedBox.y2 - 1, kRed, 2},
        {"filled box, right edge is exclusive", kRedBox.x2, kRedBox.y2 - 1, kBackground, 2},
        {"filled box, bottom edge is exclusive", kRedBox.x1, kRedBox.y2, kBackground, 2},
        {"frame, top-left", kGreenFrame.x1, kGreenFrame.y1, kGreen, 2},
        {"frame, bottom-right", kGreenFrame.x2 - 1, kGreenFrame.y2 - 1, kGreen, 2},
        {"frame, hollow inside", (kGreenFrame.x1 + kGreenFrame.x2) / 2, kGreenFrame.y1 + 1, kBackground, 2},
        {"filled circle, centre", kBlueDisc.x, kBlueDisc.y, kBlue, 2},
        {"filled circle, outside", kBlueDisc.x + kDiscRadius + 3, kBlueDisc.y, kBackground, 2},
        {"ring, on the circle", kYellowRing.x + kDiscRadius, kYellowRing.y, Rgb{255, 255, 0}, 40},
        {"ring, hollow centre", kYellowRing.x, kYellowRing.y, kBackground, 2},
    });
}

TEST_F(TestCardScreenshot, AlphaBlendScalesTheSourceOverBlack) {
    auto centre = [](const Area& a) { return std::pair{(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2}; };
    const struct {
        Area area;
        int alpha;
    } levels[] = {{kBlend25, 64}, {kBlend50, 128}, {kBlend75, 191}};
    // Black adds nothing to the blend, so white comes out as grey at the level of its alpha: 255 *
    // 128 / 255 gives 128 in each channel, give or take 4.
    for (const auto& level : levels) {
        const auto [x, y] = centre(level.area);
        const int expected = 255 * level.alpha / 255;
        ExpectProbes({{"blended white box", x, y, Rgb{expected, expected, expected}, 4}});
    }
}

TEST_F(TestCardScreenshot, ImagesArePlacedTurnedAndStretched) {
    const int q = kQuadSize / 4; // a quarter in: the middle of each quadrant
    // The placed image is anchored at its top-left corner, so its probes only add to p. The turned
    // and diamond ones are anchored at their centre, so theirs go both ways from t and d. With
    // tips 68 px from the centre, a probe at 60 lies 8 px inside, while (-40, -40) is 80 px away
    // counted along the axes and so falls outside the slanted edge.
    const Point p = kQuadPlaced, t = kQuadTurned, d = kQuadDiamond;
    ExpectProbes({
        {"placed, red quadrant", p.x + q, p.y + q, kRed, 2},
        {"placed, green quadrant", p.x + 3 * q, p.y + q, kGreen, 2},
        {"placed, blue quadrant", p.x + q, p.y + 3 * q, kBlue, 2},
        {"placed, white quadrant", p.x + 3 * q, p.y + 3 * q, kWhite, 2},
        // A quarter turn clockwise brings the red top-left to the top-right.
        {"turned, top-right shows red", t.x + q, t.y - q, kRed, 2},
        {"turned, top-left shows blue", t.x - q, t.y - q, kBlue, 2},
        {"turned, bottom-right shows green", t.x + q, t.y + q, kGreen, 2},
        // 45 degrees at 1.5x: the red corner points straight up, 68 px above the centre.
        {"diamond, red corner near its tip", d.x, d.y - 60, kRed, 2},
        {"diamond, white corner near its tip", d.x, d.y + 60, kWhite, 2},
        {"diamond, beside the tip is background", d.x - 40, d.y - 40, kBackground, 2},
        {"stretched, red", kQuadStretched.x1 + 10, kQuadStretched.y1 + 10, kRed, 2},
        {"stretched, green", kQuadStretched.x2 - 10, kQuadStretched.y1 + 10, kGreen, 2},
        {"stretched, white", kQuadStretched.x2 - 10, kQuadStretched.y2 - 10, kWhite, 2},
        {"stretched, right edge is exclusive", kQuadStretched.x2, kQuadStretched.y2 - 10, kBackground, 2},
    });
}

// The same two spots, near the corner and at +32, are probed in both draws. Only the corner may
// change: the grey panel behind it with alpha, the image's own surround colour without.
TEST_F(TestCardScreenshot, TransparencyFollowsTheFlag) {
    const Rgb grey{128, 128, 128}, yellow{255, 220, 0},
        surround{kSurroundRgb[0], kSurroundRgb[1], kSurroundRgb[2]};
    ExpectProbes({
        {"with alpha, the surround lets the panel through", kDiscWithAlpha.x + 2, kDiscWithAlpha.y + 2, grey,
         2},
        {"with alpha, the disc", kDiscWithAlpha.x + 32, kDiscWithAlpha.y + 32, yellow, 2},
        {"opaque, the hidden surround colour shows", kDiscOpaque.x + 2, kDiscOpaque.y + 2, surround, 2},
        {"opaque, the disc", kDiscOpaque.x + 32, kDiscOpaque.y + 32, yellow, 2},
    });
}

TEST_F(TestCardScreenshot, OffScreenImageKeepsItsAlpha) {
    const Point s = kScreenAt;
    // The half-transparent white box inside the image lands half way between white and the background.
    const int half = (255 + kClearRgb[0]) / 2;
    ExpectProbes({
        {"the green disc", s.x + kScreenW / 2, s.y + kScreenH / 2, Rgb{0, 200, 0}, 3},
        {"a corner left transparent", s.x + 2, s.y + kScreenH - 3, kBackground, 2},
        {"the half-transparent box", s.x + kScreenW - 24, s.y + kScreenH - 16, Rgb{half, half, half}, 6},
    });
}

TEST_F(TestCardScreenshot, EveryFontTypeDrawsJapaneseText) {
    // Each strip is 300 px wide and 6 px taller than the text size. Asking for more than 400 inked
    // pixels fails a type that draws nothing or only a few specks.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(InkedPixels(kTextLeft, kTextTop[i], kTextLeft + 300, kTextTop[i] + kTextSize + 6), 400)
            << "font type " << i;
    }
    // The edged types carry their dark-red outline.
    int outline = 0;
    // Only the strip of type 1 is searched. Near's answer adds 1 for each pixel within 40 of the
    // dark red.
    for (int y = kTextTop[1]; y < kTextTop[1] + kTextSize + 6; ++y) {
        for (int x = kTextLeft; x < kTextLeft + 300; ++x)
            outline += e2e::Near(picture_->At(x, y), {200, 0, 0}, 40);
    }
    EXPECT_GT(outline, 50);
}

TEST_F(TestCardScreenshot, SphereIsLitAndWhereWorldToScreenSaysItIs) {
    // Both the initial -1 and the 0 left by a failed read are caught here, before the position is
    // used to probe the picture.
    ASSERT_GT(sphereX_, 0) << "the card did not report the sphere's screen position";
    const int cx = static_cast<int>(sphereX_), cy = static_cast<int>(sphereY_);
    const Rgb centre = picture_->At(cx, cy);
    EXPECT_GT(centre.r, 150) << "sphere centre " << centre;
    // Walk out to the sphere's left and right edges: they sit evenly around the projected centre.
    auto edge = [&](int step) {
        // The walk stops on the last pixel before the background. Stopping at 0 and 799 keeps x +
        // step inside the 800 px picture. If the centre itself were on bare background, both walks
        // would end at once and the width check below would fail.
        int x = cx;
        while (x > 0 && x < 799 && !e2e::Near(picture_->At(x + step, cy), kBackground, 12))
            x += step;
        return x;
    };
    const int left = edge(-1), right = edge(1);
    EXPECT_GT(right - left, 40);
    // The midpoint of the two edges must agree with the reported position within 2 px, which ties
    // the drawn sphere to the projection.
    EXPECT_NEAR((left + right) / 2.0, sphereX_, 2.0);
    // Three pixels in from the edge is still sphere and not background. A flat, unlit disc would
    // be as bright there as at its centre, so the gap of 100 shows the shading.
    const Rgb rim = picture_->At(right - 3, cy);
    EXPECT_GT(e2e::Brightness(centre), e2e::Brightness(rim) + 100) << "centre " << centre << ", rim " << rim;
}

} // namespace
