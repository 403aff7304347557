// Oru, the heroine: one design, drawn in head units and placed by the callers.
#include "OruFigure.h"

#include <cmath>
#include <initializer_list>

#include "Palette.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Draws one character from fixed shapes in head units, where the head has radius 1, y points down
// and the callers' position and size become a cairo transform. The private part painters assume
// that transform is set and rely on being called from back to front, since each simply paints over
// what is there. The head is split into hair behind, face, hair in front and goggles, so a torso
// can go between the tails and the face. DrawHead, DrawBody and DrawPortrait each combine these
// parts within their own save and restore.
constexpr Rgb kSkin = Hex(0xFFE2CC);
constexpr Rgb kSkinShade = Hex(0xF2B9A0);
constexpr Rgb kHair = Hex(0x6B3A26);
constexpr Rgb kHairLight = Hex(0xA8623A);
constexpr Rgb kSuit = Hex(0xF3F8FC);
constexpr Rgb kSuitShade = Hex(0xC5D6E6);
constexpr Rgb kSuitCyan = Hex(0x1FB8E8);
constexpr Rgb kSuitNavy = Hex(0x1C3152);
constexpr Rgb kIris = Hex(0x1F5FAF);
constexpr Rgb kLine = Hex(0x2A1A18);

double Radians(double degrees) {
    return degrees * M_PI / 180.0;
}

// The end of a limb segment of `length` hanging at `degrees` from (x, y).
void SegmentEnd(double x, double y, double degrees, double length, double& endX, double& endY) {
    // Zero degrees hangs straight down, 90 points along +x and 180 points up. This turns the
    // opposite way to cairo_rotate, where a positive angle swings a hanging limb towards -x.
    endX = x + std::sin(Radians(degrees)) * length;
    endY = y + std::cos(Radians(degrees)) * length;
}

// Works on the path already built by the caller: the fill preserves it, the stroke then uses it
// up. `line` is in head units, so 0.05 is 1 pixel at a head radius of 20.
void FillAndOutline(cairo_t* cr, Rgb fill, double line) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kLine, 0.85);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// `side` is -1 or 1 and multiplies each x, gradient included, so both tails come from one set of
// numbers. The outline runs down the outer edge to the tip at (1.7, 2.05) and back up the inner
// edge.
void Tail(cairo_t* cr, double side) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 0.75, -0.55);
    cairo_curve_to(cr, side * 1.55, -0.55, side * 1.75, 0.4, side * 1.45, 1.5);
    cairo_curve_to(cr, side * 1.4, 1.75, side * 1.55, 1.95, side * 1.7, 2.05);
    cairo_curve_to(cr, side * 1.25, 2.0, side * 1.05, 1.6, side * 1.1, 1.2);
    cairo_curve_to(cr, side * 1.15, 0.5, side * 0.95, 0.0, side * 0.7, -0.2);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(side * 0.8, -0.5, side * 1.6, 1.8);
    AddStop(shade, 0.0, kHairLight, 1.0);
    AddStop(shade, 1.0, kHair, 1.0);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColour(cr, kLine, 0.85);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    // The cyan tie that holds the tail.
    PathEllipse(cr, side * 0.88, -0.42, 0.14, 0.2, side * 0.5);
    FillAndOutline(cr, palette::kHeroGlow, 0.04);
}

} // namespace

// The tails go first so that the round mass of hair covers their roots and they seem to grow from
// behind the head.
void OruFigure::HairBehind(cairo_t* cr) {
    Tail(cr, -1);
    Tail(cr, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -0.05, 1.05, 0, 2 * M_PI);
    FillAndOutline(cr, kHair, 0.05);
}

// Skin first, then cheeks, eyes and mouth on top of it. HairFront has to follow, because the locks
// are meant to overlap the forehead and parts of the brows.
void OruFigure::Face(cairo_t* cr, OruMood mood) {
    PathEllipse(cr, 0, 0.08, 0.86, 0.9);
    // The inner circle lies up and to the left of the outer one, which puts the light on that side
    // and the shade towards the opposite cheek.
    cairo_pattern_t* skin = cairo_pattern_create_radial(-0.2, -0.1, 0.1, 0, 0.1, 1.0);
    AddStop(skin, 0.0, kSkin, 1.0);
    AddStop(skin, 1.0, kSkinShade, 1.0);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    SetColour(cr, kLine, 0.85);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        PathEllipse(cr, side * 0.52, 0.5, 0.16, 0.08);
        // The blush is weaker when downed, so the face looks paler.
        SetColour(cr, Hex(0xFF8FA0), mood == OruMood::Downed ? 0.25 : 0.45);
        cairo_fill(cr);
    }
    Eyes(cr, mood);
    Mouth(cr, mood);
}

void OruFigure::Eyes(cairo_t* cr, OruMood mood) {
    // Round caps soften the ends of the lids, brows and spirals. The setting stays in force until
    // the caller's restore.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        const double x = side * 0.36;
        const double y = 0.2;
        if (mood == OruMood::Downed) {
            // Dizzy spirals instead of open eyes.
            cairo_new_path(cr);
            for (int i = 0; i <= 40; ++i) {
                // Two full turns in 40 steps while the radius grows from 0.02 to 0.18. The first
                // cairo_line_to on an empty path only sets the starting point.
                const double t = i / 40.0 * 4 * M_PI;
                const double r = 0.02 + 0.16 * i / 40.0;
                // Multiplying the angle by `side` makes the two spirals wind in opposite
                // directions.
                cairo_line_to(cr, x + r * std::cos(t * side), y + r * std::sin(t * side));
            }
            SetColour(cr, kLine);
            cairo_set_line_width(cr, 0.05);
            cairo_stroke(cr);
        } else if (mood == OruMood::Happy) {
            cairo_new_path(cr);
            // With y pointing down, 1.1 to 1.9 pi passes over the top of the circle, so the closed
            // eye is an upward arch.
            cairo_arc(cr, x, y + 0.08, 0.16, M_PI * 1.1, M_PI * 1.9);
            SetColour(cr, kLine);
            cairo_set_line_width(cr, 0.07);
            cairo_stroke(cr);
        } else {
            // Narrows the eye in height only: 0.23 * 0.8 = 0.184. White, iris, pupil and highlight
            // all use it, so the parts stay nested.
            const double squint = mood == OruMood::Determined ? 0.8 : 1.0;
            PathEllipse(cr, x, y, 0.16, 0.23 * squint);
            SetColour(cr, palette::kWhite);
            cairo_fill_preserve(cr);
            SetColour(cr, kLine);
            cairo_set_line_width(cr, 0.05);
            cairo_stroke(cr);
            // Dark at the top and bright at the bottom, which gives the eye depth under the heavy
            // lid.
            cairo_pattern_t* iris = cairo_pattern_create_linear(0, y - 0.2, 0, y + 0.2);
            AddStop(iris, 0.0, Hex(0x102A5C), 1.0);
            AddStop(iris, 1.0, palette::kHeroGlow, 1.0);
            PathEllipse(cr, x + side * 0.01, y + 0.02, 0.12, 0.19 * squint);
            cairo_set_source(cr, iris);
            cairo_fill(cr);
            cairo_pattern_destroy(iris);
            PathEllipse(cr, x, y + 0.03, 0.06, 0.1 * squint);
            SetColour(cr, Hex(0x0A1430));
            cairo_fill(cr);
            cairo_new_path(cr);
            // The offset is not multiplied by `side`: both highlights sit up and to the left, as
            // from a single light.
            cairo_arc(cr, x - 0.05, y - 0.07 * squint, 0.045, 0, 2 * M_PI);
            SetColour(cr, palette::kWhite);
            cairo_fill(cr);
            // Upper lid line, heavier so the eye reads at icon size.
            cairo_new_path(cr);
            cairo_arc(cr, x, y + 0.02, 0.19, M_PI * 1.15, M_PI * 1.85);
            SetColour(cr, kLine);
            cairo_set_line_width(cr, 0.07);
            cairo_stroke(cr);
        }
        // Brows tell the mood: level and high when confident, lowered inside when determined,
        // raised inside when worried.
        double inner = -0.2, outer = -0.2;
        // A smaller y is higher. The inner end drops to -0.1 and the outer rises to -0.26, giving
        // the frown.
        if (mood == OruMood::Determined) inner = -0.1, outer = -0.26;
        // The reverse slant: inner ends up at -0.3, outer ends down at -0.16.
        if (mood == OruMood::Worried || mood == OruMood::Downed) inner = -0.3, outer = -0.16;
        cairo_new_path(cr);
        cairo_move_to(cr, side * 0.2, inner);
        cairo_line_to(cr, side * 0.52, outer);
        SetColour(cr, kHair);
        cairo_set_line_width(cr, 0.07);
        cairo_stroke(cr);
    }
}

void OruFigure::Mouth(cairo_t* cr, OruMood mood) {
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // This dark pen serves the moods that only stroke a line. The filled mouths switch to red for
    // the inside and must set it again before their outline.
    SetColour(cr, kLine);
    cairo_set_line_width(cr, 0.06);
    switch (mood) {
    case OruMood::Confident:
    case OruMood::Happy:
        cairo_move_to(cr, -0.22, 0.6);
        cairo_curve_to(cr, -0.1, 0.78, 0.1, 0.78, 0.22, 0.6);
        // Closing the path adds the straight upper edge that turns the curve into an open smile.
        cairo_close_path(cr);
        SetColour(cr, Hex(0xC2414F));
        cairo_fill_preserve(cr);
        SetColour(cr, kLine);
        cairo_stroke(cr);
        break;
    case OruMood::Determined:
        cairo_move_to(cr, -0.16, 0.66);
        cairo_line_to(cr, 0.16, 0.64);
        cairo_stroke(cr);
        break;
    case OruMood::Worried:
        // A small open oval, almost as wide as it is high.
        PathEllipse(cr, 0, 0.66, 0.08, 0.09);
        SetColour(cr, Hex(0xC2414F));
        cairo_fill_preserve(cr);
        SetColour(cr, kLine);
        cairo_stroke(cr);
        break;
    case OruMood::Downed:
        cairo_move_to(cr, -0.18, 0.68);
        // The control points lie on opposite sides of the line, one above and one below, which
        // makes the mouth wavy.
        cairo_curve_to(cr, -0.08, 0.58, 0.08, 0.74, 0.18, 0.64);
        cairo_stroke(cr);
        break;
    }
}

void OruFigure::HairFront(cairo_t* cr) {
    // Bangs: a cap over the brow with a few pointed locks.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.98, 0.2);
    // One curve sweeps over the brow from temple to temple. The points that follow run back from
    // right to left, alternating between notches and lock tips; closing the path joins the last
    // tip to the left temple.
    cairo_curve_to(cr, -1.05, -0.9, 1.05, -0.9, 0.98, 0.2);
    cairo_line_to(cr, 0.8, -0.12);
    cairo_line_to(cr, 0.62, 0.02);
    cairo_line_to(cr, 0.5, -0.3);
    cairo_line_to(cr, 0.25, -0.08);
    cairo_line_to(cr, 0.12, -0.36);
    cairo_line_to(cr, -0.1, -0.1);
    cairo_line_to(cr, -0.26, -0.34);
    cairo_line_to(cr, -0.48, -0.06);
    cairo_line_to(cr, -0.6, -0.28);
    cairo_line_to(cr, -0.8, 0.0);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, -1, 0, 0.2);
    AddStop(shade, 0.0, kHairLight, 1.0);
    AddStop(shade, 1.0, kHair, 1.0);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColour(cr, kLine, 0.85);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    // A highlight band across the crown.
    cairo_new_path(cr);
    // From 1.2 to 1.45 pi is the upper left of the head, the side the face is lit from.
    cairo_arc(cr, 0, -0.05, 0.78, M_PI * 1.2, M_PI * 1.45);
    SetColour(cr, palette::kWhite, 0.35);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
}

void OruFigure::Goggles(cairo_t* cr) {
    cairo_new_path(cr);
    // The strap is an open arc over the top of the head, slightly larger than the face, and ends
    // at the temples.
    cairo_arc(cr, 0, 0.05, 1.0, M_PI * 1.13, M_PI * 1.87);
    SetColour(cr, kSuit);
    cairo_set_line_width(cr, 0.14);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        // The frame and the smaller lens share a centre and a mirrored tilt. The lens is filled
        // second, leaving the frame as a rim around it.
        PathEllipse(cr, side * 0.34, -0.82, 0.24, 0.16, side * 0.25);
        FillAndOutline(cr, kSuit, 0.05);
        PathEllipse(cr, side * 0.34, -0.82, 0.16, 0.1, side * 0.25);
        // The gradient spans exactly the lens height, 0.1 either side of its centre at -0.82.
        cairo_pattern_t* lens = cairo_pattern_create_linear(0, -0.92, 0, -0.72);
        AddStop(lens, 0.0, palette::kHeroCore, 1.0);
        AddStop(lens, 1.0, palette::kHeroGlow, 1.0);
        cairo_set_source(cr, lens);
        cairo_fill(cr);
        cairo_pattern_destroy(lens);
    }
}

// Places the head centre at (cx, cy); `tilt` is in degrees and turns the head about that centre.
// The scale makes headRadius one unit, so line widths grow with the head. headRadius must not be
// zero, since cairo rejects a scale that cannot be inverted and leaves the context in an error
// state.
void OruFigure::DrawHead(cairo_t* cr, double cx, double cy, double headRadius, OruMood mood, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, Radians(tilt));
    cairo_scale(cr, headRadius, headRadius);
    HairBehind(cr);
    Face(cr, mood);
    HairFront(cr);
    Goggles(cr);
    cairo_restore(cr);
}

void OruFigure::Torso(cairo_t* cr) {
    // Hips at the origin, neck at (0, -1.7).
    cairo_new_path(cr);
    cairo_move_to(cr, -0.62, -1.6);
    // Each side runs from the shoulder at 0.62 through the waist to the hip at 0.5. The right side
    // repeats the same numbers mirrored, in reverse order.
    cairo_curve_to(cr, -0.7, -1.0, -0.45, -0.6, -0.5, 0.1);
    cairo_line_to(cr, 0.5, 0.1);
    cairo_curve_to(cr, 0.45, -0.6, 0.7, -1.0, 0.62, -1.6);
    cairo_curve_to(cr, 0.3, -1.78, -0.3, -1.78, -0.62, -1.6);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(-0.6, 0, 0.6, 0);
    AddStop(shade, 0.0, kSuit, 1.0);
    AddStop(shade, 1.0, kSuitShade, 1.0);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColour(cr, kLine, 0.85);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    // Cyan chest panel and zip line, navy belt with a glowing buckle.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.42, -1.55);
    cairo_line_to(cr, 0.42, -1.55);
    cairo_line_to(cr, 0.12, -0.9);
    cairo_line_to(cr, -0.12, -0.9);
    cairo_close_path(cr);
    SetColour(cr, kSuitCyan);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.9);
    // The zip ends at -0.15, under the belt that starts at -0.2, so no gap shows between them.
    cairo_line_to(cr, 0, -0.15);
    SetColour(cr, kSuitCyan);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
    PathRoundedRect(cr, -0.52, -0.2, 1.04, 0.22, 0.06);
    SetColour(cr, kSuitNavy);
    cairo_fill(cr);
    // Centred on the belt, which runs from -0.2 to 0.02.
    FillGlow(cr, 0, -0.09, 0.2, palette::kHeroCore, palette::kHeroGlow);
}

// Draws one pod on each side, in the same coordinates as Torso. Flame and glow go before the pod
// and its nozzle, which then hide the flame's blunt upper end.
void OruFigure::JetPack(cairo_t* cr, bool firing) {
    for (double side : {-1.0, 1.0}) {
        if (firing) {
            cairo_pattern_t* flame = cairo_pattern_create_linear(0, -0.4, 0, 1.6);
            AddStop(flame, 0.0, palette::kWhite, 0.95);
            AddStop(flame, 0.3, palette::kHeroCore, 0.8);
            AddStop(flame, 1.0, palette::kHeroGlow, 0.0);
            cairo_new_path(cr);
            cairo_move_to(cr, side * 0.62 - 0.16, -0.45);
            // The two curves meet in a point at y = 1.6, where the gradient has faded to nothing.
            cairo_curve_to(cr, side * 0.62 - 0.2, 0.4, side * 0.62, 1.4, side * 0.62, 1.6);
            cairo_curve_to(cr, side * 0.62, 1.4, side * 0.62 + 0.2, 0.4, side * 0.62 + 0.16, -0.45);
            cairo_close_path(cr);
            cairo_set_source(cr, flame);
            cairo_fill(cr);
            cairo_pattern_destroy(flame);
            FillGlow(cr, side * 0.62, -0.4, 0.45, palette::kWhite, palette::kHeroGlow, 0.8);
        }
        // A pod spans x from 0.40 to 0.84 on its side, so its outer part still shows once Torso,
        // 0.62 wide at the shoulder, is painted over it.
        PathRoundedRect(cr, side * 0.62 - 0.22, -1.65, 0.44, 1.15, 0.2);
        FillAndOutline(cr, kSuitShade, 0.05);
        PathRoundedRect(cr, side * 0.62 - 0.16, -0.62, 0.32, 0.2, 0.05);
        FillAndOutline(cr, kSuitNavy, 0.04);
    }
}

// angles[0] is measured from hanging straight down and angles[1] is the bend at the elbow, added
// to it. With {30, 60} from the shoulder (-0.55, -1.45) the elbow lands at about (-0.13, -0.71);
// the forearm then points at 90 degrees, putting the hand at about (0.67, -0.71).
void OruFigure::Arm(cairo_t* cr, double shoulderX, double shoulderY, const double angles[2]) {
    double elbowX, elbowY, handX, handY;
    SegmentEnd(shoulderX, shoulderY, angles[0], 0.85, elbowX, elbowY);
    SegmentEnd(elbowX, elbowY, angles[0] + angles[1], 0.8, handX, handY);
    PathCapsule(cr, shoulderX, shoulderY, elbowX, elbowY, 0.2);
    FillAndOutline(cr, kSuit, 0.05);
    PathCapsule(cr, elbowX, elbowY, handX, handY, 0.18);
    FillAndOutline(cr, kSuit, 0.05);
    cairo_new_path(cr);
    // The cyan joint goes on after both segments so that it covers the outlines crossing at the
    // elbow.
    cairo_arc(cr, elbowX, elbowY, 0.1, 0, 2 * M_PI);
    SetColour(cr, kSuitCyan);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, handX, handY, 0.2, 0, 2 * M_PI);
    FillAndOutline(cr, kSuitCyan, 0.05);
}

// Works like Arm, with the second angle as the bend at the knee. With both angles zero the foot
// ends 1.05 + 1.0 = 2.05 below the hip.
void OruFigure::Leg(cairo_t* cr, double hipX, double hipY, const double angles[2]) {
    double kneeX, kneeY, footX, footY;
    SegmentEnd(hipX, hipY, angles[0], 1.05, kneeX, kneeY);
    SegmentEnd(kneeX, kneeY, angles[0] + angles[1], 1.0, footX, footY);
    PathCapsule(cr, hipX, hipY, kneeX, kneeY, 0.25);
    FillAndOutline(cr, kSuit, 0.05);
    double bootTopX, bootTopY;
    // The boot starts 0.45 along the 1.0 shin. It uses the shin's own angle so that it stays in
    // line when the knee bends, and it is painted last and a little wider to cover the shin.
    SegmentEnd(kneeX, kneeY, angles[0] + angles[1], 0.45, bootTopX, bootTopY);
    PathCapsule(cr, kneeX, kneeY, footX, footY, 0.22);
    FillAndOutline(cr, kSuit, 0.05);
    PathCapsule(cr, bootTopX, bootTopY, footX, footY, 0.26);
    FillAndOutline(cr, kSuitCyan, 0.05);
}

// Places the hips, not the feet, at (cx, cy), and leans the whole figure about them. Limb and head
// angles add to that lean because they are applied inside the rotated frame. The order of the
// parts is their depth: tails, jet pack, far limbs, torso, near leg, face, near arm.
void OruFigure::DrawBody(cairo_t* cr, double cx, double cy, double headRadius, const OruPose& pose) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, headRadius, headRadius);
    cairo_rotate(cr, Radians(pose.torso));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double neckY = -1.7;
    // The head centre sits at -2.55, which is 0.85 above the neck.
    const double headY = neckY - 0.85;
    cairo_save(cr);
    cairo_translate(cr, 0, headY);
    cairo_rotate(cr, Radians(pose.head));
    // First of two passes for the head: the tails have to lie behind the body. The face pass below
    // must repeat the same shift and rotation, or the face would slip off its hair.
    HairBehind(cr);
    cairo_restore(cr);
    JetPack(cr, pose.thrusters);
    // The far arm and leg hang from the +x side and go before the torso, which covers their upper
    // ends.
    Arm(cr, 0.55, -1.45, pose.backArm);
    Leg(cr, 0.26, 0.0, pose.backLeg);
    Torso(cr);
    Leg(cr, -0.26, 0.0, pose.frontLeg);
    cairo_save(cr);
    cairo_translate(cr, 0, headY);
    cairo_rotate(cr, Radians(pose.head));
    Face(cr, pose.mood);
    HairFront(cr);
    Goggles(cr);
    cairo_restore(cr);
    // The near arm comes last so that a raised hand can pass in front of the face.
    Arm(cr, -0.55, -1.45, pose.frontArm);
    cairo_restore(cr);
}

// Draws head and torso without limbs or jet pack. The torso reaches down to the hips, so the
// callers set a clip to cut it off at the frame.
void OruFigure::DrawPortrait(cairo_t* cr, double cx, double cy, double headRadius, OruMood mood) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, headRadius, headRadius);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Passed straight to cairo_rotate and therefore in radians, unlike the tilt of DrawHead: 0.25
    // is about 14 degrees.
    const double tilt = mood == OruMood::Downed ? 0.25 : 0.0;
    cairo_save(cr);
    // The head centre sits a quarter of a head radius above (cx, cy): with a radius of 40 it is 10
    // pixels higher.
    cairo_translate(cr, 0, -0.25);
    cairo_rotate(cr, tilt);
    HairBehind(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // Moves the hips down to 2.55, which brings the neck from -1.7 to 0.85, below the chin.
    cairo_translate(cr, 0, 2.55);
    Torso(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -0.25);
    // Same shift and tilt as for the hair behind, so both halves of the head stay together while
    // the torso stays upright.
    cairo_rotate(cr, tilt);
    Face(cr, mood);
    HairFront(cr);
    Goggles(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

} // namespace pictures
