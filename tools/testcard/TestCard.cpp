// Drawing the test card.
#include "TestCard.h"

#include <cstdio>

#include "TestCardLayout.h"

namespace testcard {

namespace {

// Paints one fixed frame through the kit's global drawing state, taking its positions from
// TestCardLayout.h. Load fills the picture, font and sound handles that the other methods use, so
// it has to come before drawing or playing. Draw then refreshes the off-screen image, switches to
// the back buffer and lays down the flat shapes, pictures and text before the 3D scene. Blend mode
// and depth settings outlive the call that sets them, so the helpers put them back for whatever is
// drawn next.
constexpr float kPi = 3.14159265f;
const kit::FontType kFontTypes[4] = {kit::FontType::Plain, kit::FontType::Edged, kit::FontType::AntiAliased,
                                     kit::FontType::AntiAliasedEdged};
// Paired by index with kFontTypes, fonts_, kTextTop and the colours in DrawTexts, so a reorder
// here must be made in all of them.
const char* const kFontLabels[4] = {"標準 画面設定", "縁付き フルスクリーンモード",
                                    "アンチエイリアス ウィンドウモード",
                                    "縁付きアンチエイリアス スタート 終了"};

// Returns the blend to None afterwards; otherwise every later shape would be mixed with what lies
// under it.
void WhiteBoxAt(const Area& area, int alpha) {
    kit::SetBlend(kit::BlendMode::Alpha, alpha);
    kit::DrawBox(area.x1, area.y1, area.x2, area.y2, kit::MakeColor(255, 255, 255), true);
    kit::SetBlend(kit::BlendMode::None, 0);
}

} // namespace

// Tries every load before judging, with a negative handle meaning failure. A missing tone only
// prints a message and does not affect the result.
bool TestCard::Load(const SampleAssets& assets) {
    quads_ = kit::LoadImage(assets.QuadImage());
    disc_ = kit::LoadImage(assets.DiscImage());
    screen_ = kit::MakeScreen(kScreenW, kScreenH, true);
    for (int i = 0; i < 4; ++i)
        fonts_[i] = kit::CreateFont("", kTextSize, -1, kFontTypes[i]);
    tone_ = kit::LoadSound(assets.Tone(), 1);
    if (tone_ < 0) std::fprintf(stderr, "kit-testcard: the tone did not load; the card stays silent\n");
    return quads_ >= 0 && disc_ >= 0 && screen_ >= 0 && fonts_[0] >= 0;
}

void TestCard::PlayTone() {
    kit::SetSoundVolume(tone_, 255);
    kit::SetSoundPan(tone_, 200);
    kit::PlaySound(tone_, kit::PlayType::Once, true);
}

void TestCard::SetUpCamera() const {
    // The game's own view: from (400, 300, 0) along +z with a narrow 14 degree field.
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    // The field is passed in radians: 14 degrees is about 0.244.
    kit::SetPerspective(14.0f * kPi / 180.0f);
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
}

// Sets the camera itself because the projection depends on the current view, so it gives the right
// answer even before the first Draw.
kit::Vec3 TestCard::SphereOnScreen() const {
    SetUpCamera();
    return kit::WorldToScreen({kSphereWorld[0], kSphereWorld[1], kSphereWorld[2]});
}

void TestCard::Draw() {
    PaintScreen();
    // PaintScreen leaves drawing aimed at screen_, so without this switch the card would be
    // painted into its own sprite.
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::ClearScreen();
    DrawPrimitives();
    DrawBlendLevels();
    DrawImages();
    DrawTexts();
    kit::DrawImage(kScreenAt.x, kScreenAt.y, screen_, true);
    Draw3D();
}

void TestCard::DrawPrimitives() const {
    kit::DrawBox(kRedBox.x1, kRedBox.y1, kRedBox.x2, kRedBox.y2, kit::MakeColor(255, 0, 0), true);
    kit::DrawBox(kGreenFrame.x1, kGreenFrame.y1, kGreenFrame.x2, kGreenFrame.y2, kit::MakeColor(0, 255, 0),
                 false);
    kit::DrawCircle(kBlueDisc.x, kBlueDisc.y, kDiscRadius, kit::MakeColor(0, 0, 255), true);
    kit::DrawCircle(kYellowRing.x, kYellowRing.y, kDiscRadius, kit::MakeColor(255, 255, 0), false, 3);
    kit::DrawLine(kLineFrom.x, kLineFrom.y, kLineTo.x, kLineTo.y, kit::MakeColor(255, 255, 255));
    // Swaps the y ends and shifts x by 20, giving a thick rising line from (410, 80) to (490, 20)
    // that crosses the thin falling one.
    kit::DrawLine(kLineFrom.x + 20, kLineTo.y, kLineTo.x + 20, kLineFrom.y, kit::MakeColor(255, 0, 255), 5);
}

void TestCard::DrawBlendLevels() const {
    kit::DrawBox(kBlendBlack.x1, kBlendBlack.y1, kBlendBlack.x2, kBlendBlack.y2, kit::MakeColor(0, 0, 0),
                 true);
    // Alpha is out of 255, so 64, 128 and 191 are about 25%, 50% and 75%, and over black they give
    // greys of about those same values.
    WhiteBoxAt(kBlend25, 64);
    WhiteBoxAt(kBlend50, 128);
    WhiteBoxAt(kBlend75, 191);
}

void TestCard::DrawImages() const {
    kit::DrawImage(kQuadPlaced.x, kQuadPlaced.y, quads_, false);
    kit::DrawImageRotated(kQuadTurned.x, kQuadTurned.y, 1.0, kPi / 2, quads_, false);
    // The side is 64 x 1.5 = 96, so the turned diagonal is about 136 and the diamond reaches from
    // about x 212 to 348.
    kit::DrawImageRotated(kQuadDiamond.x, kQuadDiamond.y, 1.5, kPi / 4, quads_, false);
    kit::DrawImageStretched(kQuadStretched.x1, kQuadStretched.y1, kQuadStretched.x2, kQuadStretched.y2,
                            quads_, false);
    // Must precede both discs, which need the grey behind them to show whether alpha was used.
    kit::DrawBox(kGreyPanel.x1, kGreyPanel.y1, kGreyPanel.x2, kGreyPanel.y2, kit::MakeColor(128, 128, 128),
                 true);
    kit::DrawImage(kDiscWithAlpha.x, kDiscWithAlpha.y, disc_, true);
    kit::DrawImage(kDiscOpaque.x, kDiscOpaque.y, disc_, false);
}

void TestCard::DrawTexts() const {
    const kit::Color colours[4] = {kit::MakeColor(255, 255, 255), kit::MakeColor(255, 255, 255),
                                   kit::MakeColor(0, 192, 127), kit::MakeColor(255, 127, 0)};
    for (int i = 0; i < 4; ++i)
        kit::DrawText(kTextLeft, kTextTop[i], kFontLabels[i], colours[i], fonts_[i],
                      kit::MakeColor(200, 0, 0));
}

void TestCard::PaintScreen() const {
    kit::SetDrawTarget(screen_);
    // Wipes the previous frame's sprite; otherwise the half-transparent box would build up towards
    // solid white.
    kit::ClearScreen();
    kit::DrawCircle(kScreenW / 2, kScreenH / 2, 40, kit::MakeColor(0, 200, 0), true);
    kit::DrawBox(8, 8, 40, 24, kit::MakeColor(255, 255, 255), false);
    kit::SetBlend(kit::BlendMode::Alpha, 128);
    kit::DrawBox(kScreenW - 40, kScreenH - 24, kScreenW - 8, kScreenH - 8, kit::MakeColor(255, 255, 255),
                 true);
    kit::SetBlend(kit::BlendMode::None, 0);
}

void TestCard::Draw3D() const {
    SetUpCamera();
    const kit::Vec3 centre{kSphereWorld[0], kSphereWorld[1], kSphereWorld[2]};
    // A teal floor grid like the game's background, receding into the distance.
    for (int i = 0; i <= 10; ++i) {
        // Eleven lines from x = 340 to 460, centred on the camera's x of 400.
        const float x = 340.0f + 12.0f * static_cast<float>(i);
        kit::DrawLine3D({x, 240, 300}, {x, 240, 900}, kit::MakeColor(0, 127, 127));
    }
    kit::DrawSphere3D(centre, kSphereRadius, 24, kit::MakeColor(220, 40, 40), kit::MakeColor(255, 255, 255),
                      true);
    kit::DrawSphere3D({centre.x - 30, centre.y, centre.z}, 6, 12, kit::MakeColor(40, 200, 255),
                      kit::MakeColor(0, 0, 0), false);
    // Starts 16 to the right of the centre, clear of the sphere's radius of 9.
    kit::DrawTriangle3D({centre.x + 16, centre.y - 6, centre.z}, {centre.x + 28, centre.y - 6, centre.z},
                        {centre.x + 22, centre.y + 6, centre.z}, kit::MakeColor(255, 200, 0), true);
    // Depth is switched off again so the next frame's flat drawing is not tested against it.
    kit::EnableZBuffer(false);
    kit::EnableZWrite(false);
}

} // namespace testcard
