// Where the test card puts each thing on the 800x600 picture, shared with the real-window tests
// that probe its screenshot.
#pragma once

namespace testcard {

struct Point {
    int x, y;
};
struct Area {
    int x1, y1, x2, y2;
};

constexpr int kClearRgb[3] = {10, 10, 10};

// Primitives along the top.
constexpr Area kRedBox = {20, 20, 120, 80};
constexpr Area kGreenFrame = {130, 20, 230, 80};
constexpr Point kBlueDisc = {280, 50};
constexpr int kDiscRadius = 28;
constexpr Point kYellowRing = {350, 50};
constexpr Point kLineFrom = {390, 20}, kLineTo = {470, 80};

// White boxes at 25%, 50% and 75% over black.
constexpr Area kBlendBlack = {500, 20, 780, 80};
constexpr Area kBlend25 = {510, 30, 580, 70};
constexpr Area kBlend50 = {600, 30, 670, 70};
constexpr Area kBlend75 = {690, 30, 760, 70};

// The 64x64 quadrant image: red, green / blue, white.
constexpr int kQuadSize = 64;
constexpr Point kQuadPlaced = {20, 110};              // top-left
constexpr Point kQuadTurned = {150, 142};             // centre; turned a quarter clockwise
constexpr Point kQuadDiamond = {280, 160};            // centre; turned 45 degrees, scale 1.5
constexpr Area kQuadStretched = {370, 110, 530, 170}; // 160 x 60

// A yellow disc with a transparent surround, drawn with and without its alpha over grey.
constexpr Area kGreyPanel = {560, 100, 780, 180};
constexpr Point kDiscWithAlpha = {580, 108};
constexpr Point kDiscOpaque = {680, 108};
constexpr int kSurroundRgb[3] = {255, 0, 255}; // the colour hidden under alpha 0

// Text in the four font types.
constexpr int kTextLeft = 20;
constexpr int kTextTop[4] = {220, 260, 300, 340};
constexpr int kTextSize = 24;

// An off-screen image with alpha (a green disc on transparent), drawn as a sprite.
constexpr Point kScreenAt = {420, 220};
constexpr int kScreenW = 128, kScreenH = 96;

// 3D: camera and a lit sphere on the play plane.
constexpr float kSphereRadius = 9;
constexpr float kSphereWorld[3] = {430, 262, 410};

} // namespace testcard
