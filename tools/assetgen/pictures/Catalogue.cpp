// The table of every picture: the game's catalogue cuts and our chosen sizes, each sized from how
// the game draws the picture.
#include "Catalogue.h"

#include "EffectArt.h"
#include "HudArt.h"
#include "Palette.h"
#include "SceneArt.h"
#include "SpriteArt.h"
#include "StoryArt.h"

namespace pictures {

namespace {

using Painter = std::function<void(cairo_t*, int, double, double)>;

// A picture of one cell, so w and h are the size of the whole file. The values fill PictureEntry
// by position: reordering its integer fields would still compile but mix up counts and sizes.
PictureEntry Single(std::string file, int w, int h, std::string shows, Painter paint) {
    return {std::move(file), 1, 1, w, h, std::move(shows), std::move(paint)};
}

// Here w and h measure one cell, not the file: 1 across and 3 down at 13 x 41 make a picture of 13
// x 123.
PictureEntry Grid(std::string file, int across, int down, int w, int h, std::string shows, Painter paint) {
    return {std::move(file), across, down, w, h, std::move(shows), std::move(paint)};
}

// Builds the rows without painting anything: each row stores a lambda that paints when it is
// called. The size stands once in the row and reaches the painter as w and h, so a picture is
// resized by changing its two numbers. Painters of single pictures leave the cell index unnamed
// because it has no use there.
std::vector<PictureEntry> BuildCatalogue() {
    using namespace palette;
    std::vector<PictureEntry> table;
    // Play sprites.
    table.push_back(Single("shot.png", 28, 10, "her shot: cyan-white bolt flying right, short tail",
                           [](cairo_t* cr, int, double w, double h) { PaintShot(cr, w, h); }));
    table.push_back(
        Single("enemy_bullet_01.png", 14, 14, "round enemy bullet: white core, magenta glow",
               [](cairo_t* cr, int, double w, double h) { PaintRoundBullet(cr, w, h, kEnemyPink); }));
    table.push_back(
        Single("enemy_bullet_02.png", 16, 16, "four-pointed enemy star, violet, spun by the game",
               [](cairo_t* cr, int, double w, double h) { PaintStarBullet(cr, w, h, kEnemyViolet); }));
    // Same painter and size as enemy_bullet_01.png, with only the colour changed, so a change to
    // PaintRoundBullet alters both pictures.
    table.push_back(
        Single("reflect_bullet_01.png", 14, 14, "reflected round bullet in gold",
               [](cairo_t* cr, int, double w, double h) { PaintRoundBullet(cr, w, h, kReflectGold); }));
    // Shares PaintStarBullet and the 16 x 16 size with the violet star in the same way.
    table.push_back(
        Single("reflect_bullet_02.png", 16, 16, "reflected star in gold",
               [](cairo_t* cr, int, double w, double h) { PaintStarBullet(cr, w, h, kReflectGold); }));
    table.push_back(Grid("sidewinder.png", 1, 3, 13, 41, "missile nose up; nose light on, dimming, off",
                         [](cairo_t* cr, int cell, double w, double h) { PaintSideWinder(cr, cell, w, h); }));
    // Three cells of 9 x 35 stacked downwards, 9 x 105 in all. It has as many cells as the
    // missile's own picture, but they are flickers of the flame, not states of the nose light.
    table.push_back(Grid("sidewinder_barner.png", 1, 3, 9, 35,
                         "missile burner flame pointing down, three flickers",
                         [](cairo_t* cr, int cell, double w, double h) { PaintBurner(cr, cell, w, h); }));
    // The 6 handed to PaintExplosion repeats the number of cells across. Change both together, or
    // the painter is told a different frame count from the one the grid holds. The file is 300 x
    // 50.
    table.push_back(
        Grid("explode01.png", 6, 1, 50, 50, "missile blast: flash, fireball, smoke ring, wisps",
             [](cairo_t* cr, int cell, double w, double h) { PaintExplosion(cr, cell, 6, w, h, 3); }));
    // The same painter with 5 frames, and again the count stands twice: in the grid and in the
    // call. The file is 500 x 100.
    table.push_back(
        Grid("explode02.png", 5, 1, 100, 100, "enemy blast: flash, fireball, smoke ring, wisps",
             [](cairo_t* cr, int cell, double w, double h) { PaintExplosion(cr, cell, 5, w, h, 9); }));
    table.push_back(Single("sidewinder_effect.png", 32, 32,
                           "missile smoke puff, white-grey, grown and faded by the game",
                           [](cairo_t* cr, int, double w, double h) { PaintSmokePuff(cr, w, h); }));
    // Thirty cells in one column make a strip of 3 x 90; the 30 in the painter's call must match
    // the 30 rows.
    table.push_back(Grid("spark.png", 1, 30, 3, 3, "shot sparks from white through yellow to orange",
                         [](cairo_t* cr, int cell, double w, double h) { PaintSpark(cr, cell, 30, w, h); }));
    // 24 x 12: segments step 10-17 px a frame, so neighbours overlap and the chain reads as one beam.
    table.push_back(
        Single("laser.png", 24, 12, "enemy homing-laser segment, magenta, soft ends",
               [](cairo_t* cr, int, double w, double h) { PaintLaserSegment(cr, w, h, kEnemyPink); }));
    // Keeps the size of laser.png, so the same steps of 10 to 17 px still leave 7 to 14 px of
    // overlap between neighbours.
    table.push_back(
        Single("reflect_laser.png", 24, 12, "reflected laser segment in gold",
               [](cairo_t* cr, int, double w, double h) { PaintLaserSegment(cr, w, h, kReflectGold); }));
    // 201 wide: the sight catches within fScale x 201 / 2 pixels, so the ring shows the catch circle.
    table.push_back(Single("lockon_sight01.png", 201, 201, "lock-on outer ring with ticks, the catch circle",
                           [](cairo_t* cr, int, double w, double h) { PaintSightRing(cr, w, h); }));
    // An odd size, like the outer ring's 201, has a middle pixel, with 70 on each side of it.
    table.push_back(Single("lockon_sight02.png", 141, 141,
                           "lock-on inner reticle, three arrows, spun by the game",
                           [](cairo_t* cr, int, double w, double h) { PaintSightReticle(cr, w, h); }));
    table.push_back(Single("oru_hit_loop.png", 24, 24,
                           "her hit-point marker: notched cyan ring, spun by the game",
                           [](cairo_t* cr, int, double w, double h) { PaintHitMarker(cr, w, h); }));
    table.push_back(Single("oru_crash_loop.png", 64, 64,
                           "her hit flash: white-hot star burst with an orange rim",
                           [](cairo_t* cr, int, double w, double h) { PaintCrashFlash(cr, w, h); }));
    // HUD and banners.
    table.push_back(Grid("oru_face.png", 4, 1, 50, 50, "HUD faces: confident, determined, worried, downed",
                         [](cairo_t* cr, int cell, double w, double h) { PaintOruFace(cr, cell, w, h); }));
    table.push_back(Single("score_board.png", 800, 54, "HUD panel across the top with a teal accent line",
                           [](cairo_t* cr, int, double w, double h) { PaintScoreBoard(cr, w, h); }));
    // At 34 px apart, heads 30 px wide leave a gap of 4 px between lives.
    table.push_back(Single("oru_loop.png", 30, 30, "Oru's head: menu cursor and one per life, 34 px apart",
                           [](cairo_t* cr, int, double w, double h) { PaintOruIcon(cr, w, h); }));
    // Centred there, the banner covers x 200 to 600 and y 150 to 250.
    table.push_back(Single("pause.png", 400, 100, "PAUSE banner, orange, centred at (400, 200)",
                           [](cairo_t* cr, int, double w, double h) { PaintPauseBanner(cr, w, h); }));
    // File names count stages from 1 but PaintStageName counts from 0, so 01 passes 0 and 02
    // passes 1.
    table.push_back(Single("stage_name01.png", 300, 40, "STAGE 1 banner",
                           [](cairo_t* cr, int, double w, double h) { PaintStageName(cr, 0, w, h); }));
    // The description follows kSecondStageName, but the width of 340 does not: a longer name needs
    // a new width here.
    table.push_back(Single("stage_name02.png", 340, 40, std::string(kSecondStageName) + " banner",
                           [](cairo_t* cr, int, double w, double h) { PaintStageName(cr, 1, w, h); }));
    // Full screens.
    table.push_back(Single("black.png", 800, 600, "solid black cover",
                           [](cairo_t* cr, int, double, double) { PaintSolid(cr, Hex(0x000000)); }));
    // Like the black cover, this ignores the size it is given, as PaintSolid takes nothing but a
    // colour.
    table.push_back(Single("white.png", 800, 600, "solid white cover",
                           [](cairo_t* cr, int, double, double) { PaintSolid(cr, Hex(0xFFFFFF)); }));
    table.push_back(Single("title01.png", 800, 600, "maker's splash: ZENTROVA WORKS wordmark on night",
                           [](cairo_t* cr, int, double w, double h) { PaintMakerSplash(cr, w, h); }));
    table.push_back(Single("title02.png", 800, 600, "Zentrova logo over a starfield and the teal grid",
                           [](cairo_t* cr, int, double w, double h) { PaintLogoScreen(cr, w, h); }));
    table.push_back(Single("oru_title03.png", 800, 600, "key visual: Oru flying right under the logo",
                           [](cairo_t* cr, int, double w, double h) { PaintKeyVisual(cr, w, h); }));
    table.push_back(Single("oru_gameover.png", 800, 600, "Oru downed on the grid under GAME OVER",
                           [](cairo_t* cr, int, double w, double h) { PaintGameOver(cr, w, h); }));
    // Ending slides: 0 and 5 fill the left half and slide down by 140 and 100 px, hence 740 tall;
    // 1 to 4 are drawn centred at (200, 300) and zoom to about 1.1, hence 360 x 520.
    const char* const slides[] = {"take-off from the city at night", "battle among the enemy spheres",
                                  "with the CEO, her companion",     "facing the boss inside the gold shield",
                                  "victory under fireworks",         "home at sunrise with the CEO"};
    // The bound must match the number of texts in slides. File names run from oru_pict001.png for
    // slide 0 to oru_pict006.png for slide 5; the fixed "00" prefix suits one-digit numbers.
    for (int slide = 0; slide < 6; ++slide) {
        // On a screen 600 high, 740 leaves exactly the 140 px that slide 0 travels, and 40 px to
        // spare for slide 5. The others grow to 396 x 572 at a zoom of 1.1; around (200, 300) that
        // spans x 2 to 398 and y 14 to 586, still inside the left half.
        const bool tall = slide == 0 || slide == 5;
        // The lambda captures slide by value because the table outlives the loop; a reference
        // would dangle by the time the picture is painted.
        table.push_back(
            Single("oru_pict00" + std::to_string(slide + 1) + ".png", tall ? 400 : 360, tall ? 740 : 520,
                   std::string("ending slide: ") + slides[slide],
                   [slide](cairo_t* cr, int, double w, double h) { PaintEndingSlide(cr, slide, w, h); }));
    }
    // The rescue: the shield is drawn with a 90 px radius, so its pictures are 200 square.
    table.push_back(Single("ceo_01.png", 320, 320, "the CEO's portrait in a gold glow, fading in over her",
                           [](cairo_t* cr, int, double w, double h) { PaintCeoPortrait(cr, w, h); }));
    table.push_back(Single("ceo_02.png", 200, 200, "the CEO in a burst of light, grown by the game",
                           [](cairo_t* cr, int, double w, double h) { PaintCeoBurst(cr, w, h); }));
    // A bubble of radius 90 is 180 across, which leaves 10 px on each side for what is drawn
    // beyond the rim.
    table.push_back(Single("ceo_03.png", 200, 200,
                           "clear round shield bubble, radius 90: gold rim, the CEO at its top",
                           [](cairo_t* cr, int, double w, double h) { PaintCeoShield(cr, false, w, h); }));
    // The same painter with its flag set. Keep the size equal to ceo_03.png, so that the bubble
    // keeps its place when one picture replaces the other.
    table.push_back(Single("ceo_04.png", 200, 200, "the shield bubble flashing at its rim as it is hit",
                           [](cairo_t* cr, int, double w, double h) { PaintCeoShield(cr, true, w, h); }));
    table.push_back(Single("icon.png", 128, 128, "window icon: Oru's face on a night tile",
                           [](cairo_t* cr, int, double w, double h) { PaintWindowIcon(cr, w, h); }));
    return table;
}

} // namespace

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference. C++ makes the first call safe even when threads race to it.
const std::vector<PictureEntry>& Catalogue() {
    static const std::vector<PictureEntry> table = BuildCatalogue();
    return table;
}

} // namespace pictures
