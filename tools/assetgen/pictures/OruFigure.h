// Oru, the heroine, as one stylised vector design reused by every picture of her: white-and-cyan
// flight suit, small jet pack, brown twin tails with cyan ties and flight goggles on her head.
#pragma once

#include <cairo.h>

namespace pictures {

enum class OruMood { Confident, Determined, Worried, Downed, Happy };

// Limb angles in degrees in the figure's own frame: 0 hangs straight down, positive swings towards +x.
struct OruPose {
    double torso = 0; // lean of the whole body about the hips, positive leans right
    double head = 0;  // extra tilt of the head
    double backArm[2] = {20, 10};
    double frontArm[2] = {-20, -10};
    double backLeg[2] = {8, 0};
    double frontLeg[2] = {-8, 0};
    bool thrusters = false; // jet pack firing
    OruMood mood = OruMood::Confident;
};

class OruFigure {
public:
    // Head and shoulders centred on (cx, cy) with the head `headRadius` pixels in radius.
    static void DrawPortrait(cairo_t* cr, double cx, double cy, double headRadius, OruMood mood);
    // Head alone, hair included, centred on (cx, cy).
    static void DrawHead(cairo_t* cr, double cx, double cy, double headRadius, OruMood mood, double tilt = 0);
    // The whole figure with its hips at (cx, cy).
    static void DrawBody(cairo_t* cr, double cx, double cy, double headRadius, const OruPose& pose);

private:
    // All parts below draw in head units: the head is a circle of radius 1 about the origin.
    static void HairBehind(cairo_t* cr);
    static void Face(cairo_t* cr, OruMood mood);
    static void Eyes(cairo_t* cr, OruMood mood);
    static void Mouth(cairo_t* cr, OruMood mood);
    static void HairFront(cairo_t* cr);
    static void Goggles(cairo_t* cr);
    static void Torso(cairo_t* cr);
    static void JetPack(cairo_t* cr, bool firing);
    static void Arm(cairo_t* cr, double shoulderX, double shoulderY, const double angles[2]);
    static void Leg(cairo_t* cr, double hipX, double hipY, const double angles[2]);
};

} // namespace pictures
