// Key poses and timing of Oru's motions.
#include "OruMotions.h"

namespace models {

namespace {

// Where the body floats in every flight pose, so that the game's hit point (2, 15, 0) in front
// of her feet lands on her chest as the game turns her.
const Vector3 kFlightOffset{2.4f, 0.6f, -1.2f};

void Tails(Pose& pose, float back, float sway) {
    pose.TurnBoth("左髪1", "右髪1", -10 - back * 0.5f, 0, -8 - sway * 4);
    pose.TurnBoth("左髪2", "右髪2", -back * 0.6f, 0, 4 + sway * 6);
    pose.TurnBoth("左髪3", "右髪3", -back * 0.5f - sway * 6, 0, 3 + sway * 6);
    pose.TurnBoth("左髪4", "右髪4", -back * 0.4f - sway * 8, 0, sway * 8);
}

} // namespace

Pose OruMotions::Flight(float sway, float bob) const {
    Pose p(skeleton_);
    p.Move("センター", kFlightOffset + Vector3{0, bob * 0.35f, 0});
    p.Turn("上半身", -10 + sway * 2, sway * 3, 0);
    p.Turn("上半身2", -4, 0, 0);
    p.Turn("首", 4, 0, 0);
    p.Turn("頭", 8 - sway * 3, -sway * 4, sway * 2);
    p.Turn("左腕", -12 - sway * 4, 0, -12 + sway * 3);
    p.Turn("右腕", -12 + sway * 4, 0, 12 + sway * 3);
    p.TurnBoth("左ひじ", "右ひじ", 22, 0, 0);
    p.TurnBoth("左手首", "右手首", 0, 0, -10);
    p.Turn("下半身", -6, 0, 0);
    p.Turn("左足", 10 + sway * 6, 0, 3);
    p.Turn("右足", -14 - sway * 6, 0, -3);
    p.Turn("左ひざ", -30 - sway * 5, 0, 0);
    p.Turn("右ひざ", -40 + sway * 5, 0, 0);
    p.TurnBoth("左足首", "右足首", -35, 0, 0);
    Tails(p, 30 + sway * 10, sway);
    return p;
}

Pose OruMotions::Firing(float recoil) const {
    Pose p = Flight(0, 0);
    p.Turn("上半身2", -4, -12, 0);
    p.Turn("右腕", 78 - recoil * 6, -10, 22);
    p.Turn("右ひじ", 4 + recoil * 10, 0, 0);
    p.Turn("右手首", 0, 0, 0);
    p.Turn("左腕", 10, 0, -20);
    p.Turn("左ひじ", 55, 0, 0);
    p.Turn("頭", 8, 10, 0);
    return p;
}

Pose OruMotions::Jolt() const {
    Pose p = Flight(0, 0);
    p.Move("センター", kFlightOffset + Vector3{-0.2f, 0.5f, 1.0f});
    p.Turn("上半身", 18, 0, 6);
    p.Turn("上半身2", 10, 0, 0);
    p.Turn("頭", 22, 0, -10);
    p.Turn("左腕", 20, 0, 40);
    p.Turn("右腕", 20, 0, -40);
    p.TurnBoth("左ひじ", "右ひじ", 40, 0, 0);
    p.Turn("左足", 35, 0, 6);
    p.Turn("右足", 25, 0, -6);
    p.TurnBoth("左ひざ", "右ひざ", -60, 0, 0);
    Tails(p, -10, 1);
    return p;
}

Pose OruMotions::Dive(float sway) const {
    Pose p = Flight(sway, -1);
    p.Turn("上半身", -32, 0, 0);
    p.Turn("上半身2", -8, 0, 0);
    p.Turn("頭", 26, 0, 0);
    p.TurnBoth("左腕", "右腕", -35, 0, -8);
    p.TurnBoth("左ひじ", "右ひじ", 10, 0, 0);
    p.Turn("下半身", -25, 0, 0);
    p.Turn("左足", -12 + sway * 4, 0, 2);
    p.Turn("右足", -18 - sway * 4, 0, -2);
    p.TurnBoth("左ひざ", "右ひざ", -20, 0, 0);
    p.TurnBoth("左足首", "右足首", -45, 0, 0);
    Tails(p, 10 + sway * 8, sway);
    p.TurnBoth("左髪1", "右髪1", 15, 0, -10);
    return p;
}

Pose OruMotions::Climb(float sway) const {
    Pose p = Flight(sway, 1);
    p.Turn("上半身", 14, 0, 0);
    p.Turn("上半身2", 4, 0, 0);
    p.Turn("頭", -8, 0, 0);
    p.TurnBoth("左腕", "右腕", -25, 0, -18);
    p.Turn("左足", 40 + sway * 4, 0, 4);
    p.Turn("右足", 25 - sway * 4, 0, -4);
    p.Turn("左ひざ", -70, 0, 0);
    p.Turn("右ひざ", -55, 0, 0);
    Tails(p, 55 + sway * 8, sway);
    return p;
}

Pose OruMotions::Rush(float sway) const {
    Pose p = Flight(sway, 0);
    p.Turn("上半身", -38, 0, 0);
    p.Turn("上半身2", -10, -8, 0);
    p.Turn("頭", 34, 6, 0);
    p.Turn("右腕", 95, -5, 30);
    p.Turn("右ひじ", 6, 0, 0);
    p.Turn("左腕", -40, 0, -6);
    p.Turn("左ひじ", 8, 0, 0);
    p.Turn("下半身", -30, 0, 0);
    p.Turn("左足", -15 + sway * 5, 0, 2);
    p.Turn("右足", -8 - sway * 5, 0, -2);
    p.Turn("左ひざ", -12, 0, 0);
    p.Turn("右ひざ", -28, 0, 0);
    p.TurnBoth("左足首", "右足首", -50, 0, 0);
    // The lean already streams the tails back; a little more keeps them flowing, not standing up.
    Tails(p, 12 + sway * 8, sway);
    return p;
}

Pose OruMotions::Brake(float sway) const {
    Pose p = Flight(sway, 0);
    p.Move("センター", kFlightOffset + Vector3{0, 0.2f, 0.6f});
    p.Turn("上半身", 12, 0, 0);
    p.Turn("上半身2", 4, 0, 0);
    p.Turn("頭", -6, 0, 0);
    p.Turn("左腕", 45, 0, 25);
    p.Turn("右腕", 45, 0, -25);
    p.TurnBoth("左ひじ", "右ひじ", 20, 0, 0);
    p.Turn("下半身", 10, 0, 0);
    p.Turn("左足", 40 + sway * 4, 0, 6);
    p.Turn("右足", 50 - sway * 4, 0, -6);
    p.TurnBoth("左ひざ", "右ひざ", -35, 0, 0);
    p.TurnBoth("左足首", "右足首", 5, 0, 0);
    Tails(p, -15 + sway * 6, sway);
    return p;
}

Pose OruMotions::LockOn(float sway) const {
    Pose p = Flight(sway * 0.3f, 0);
    p.Turn("上半身", -4, 0, 0);
    p.Turn("上半身2", 0, -15, 0);
    p.Turn("頭", 2, 12, 0);
    p.Turn("右腕", 82, -20, 35);
    p.Turn("右ひじ", 5, 0, 0);
    p.Turn("左腕", 70, 10, -5);
    p.Turn("左ひじ", 60, 0, 0);
    p.Turn("左足", 5, 0, 4);
    p.Turn("右足", -5, 0, -4);
    p.TurnBoth("左ひざ", "右ひざ", -25, 0, 0);
    return p;
}

Pose OruMotions::WindUp() const {
    Pose p = Flight(0, 0);
    p.Turn("上半身", -2, 0, 0);
    p.Turn("上半身2", 6, 0, 0);
    p.TurnBoth("左腕", "右腕", 40, 0, -20);
    p.TurnBoth("左ひじ", "右ひじ", 100, 0, 0);
    p.TurnBoth("左ひざ", "右ひざ", -55, 0, 0);
    return p;
}

Pose OruMotions::Throw() const {
    Pose p = Flight(0, 0.5f);
    p.Turn("上半身", -14, 0, 0);
    p.Turn("上半身2", -8, 0, 0);
    p.Turn("頭", 14, 0, 0);
    p.TurnBoth("左腕", "右腕", 60, 0, 55);
    p.TurnBoth("左ひじ", "右ひじ", 0, 0, 0);
    p.TurnBoth("左手首", "右手首", 0, 0, 20);
    p.Turn("左足", -10, 0, 6);
    p.Turn("右足", -20, 0, -6);
    Tails(p, 45, -1);
    return p;
}

Pose OruMotions::Limp(float sway) const {
    Pose p(skeleton_);
    p.Move("センター", kFlightOffset + Vector3{0, -0.6f + sway * 0.2f, 0});
    p.Turn("上半身", 10 + sway * 3, 0, 8 + sway * 2);
    p.Turn("上半身2", 8, 0, 0);
    p.Turn("首", -10, 0, 0);
    p.Turn("頭", -28 + sway * 4, 10, -12);
    p.Turn("左腕", 25 + sway * 6, 0, 10);
    p.Turn("右腕", 15 - sway * 6, 0, -18);
    p.TurnBoth("左ひじ", "右ひじ", 15, 0, 0);
    p.TurnBoth("左手首", "右手首", 0, 0, -30);
    p.Turn("左足", 30 + sway * 5, 0, 4);
    p.Turn("右足", 10 - sway * 5, 0, -4);
    p.Turn("左ひざ", -45, 0, 0);
    p.Turn("右ひざ", -20, 0, 0);
    p.TurnBoth("左足首", "右足首", -30, 0, 0);
    Tails(p, -20 + sway * 10, sway);
    return p;
}

Pose OruMotions::Crouch(float depth) const {
    Pose p = Flight(0, 0);
    p.Move("センター", kFlightOffset + Vector3{0, -1.8f * depth, 0.3f * depth});
    p.Turn("上半身", -10 - 22 * depth, 0, 0);
    p.Turn("上半身2", -6 * depth, 0, 0);
    p.Turn("頭", 8 + 24 * depth, 0, 0);
    p.TurnBoth("左腕", "右腕", -12 - 30 * depth, 0, -12 + 4 * depth);
    p.TurnBoth("左ひじ", "右ひじ", 22 + 20 * depth, 0, 0);
    p.Turn("下半身", -6 - 10 * depth, 0, 0);
    p.Turn("左足", 10 + 55 * depth, 0, 4);
    p.Turn("右足", -14 + 45 * depth, 0, -4);
    p.Turn("左ひざ", -30 - 75 * depth, 0, 0);
    p.Turn("右ひざ", -40 - 60 * depth, 0, 0);
    p.TurnBoth("左足首", "右足首", -35 + 25 * depth, 0, 0);
    Tails(p, 20 - 20 * depth, 0);
    return p;
}

Pose OruMotions::Spring() const {
    Pose p = Rush(0);
    p.Move("センター", kFlightOffset + Vector3{0, 0.4f, -0.4f});
    return p;
}

std::vector<NumberedMotion> OruMotions::Build() const {
    std::vector<NumberedMotion> motions;
    auto add = [&](int number, bool looping, const MotionClip& clip) {
        motions.push_back({number, looping, clip.ToVmd()});
    };
    // The game holds a motion's last frame while its key is held and rewinds it to frame 0 before
    // the next one starts, so each reaches its pose quickly: a change of keys costs a rewind plus
    // a play, at 25 frames a second.
    // 0: idle flight, a gentle sway that ends where it began.
    add(0, true, Clip().At(0, Flight(0, 0)).At(5, Flight(1, 1)).At(10, Flight(0, 0)));
    // 1: firing, the right arm thrust forward and held with a small recoil.
    add(1, false, Clip().At(0, Flight(0, 0)).At(4, Firing(0), Ease::Out).At(8, Firing(1)));
    // 2: hit, a jolt and a recovery.
    add(2, false,
        Clip().At(0, Flight(0, 0)).At(3, Jolt(), Ease::Out).At(9, Flight(-0.5f, -0.5f)).At(16, Flight(0, 0)));
    add(3, false, Clip().At(0, Flight(0, 0)).At(8, Dive(0), Ease::Out).At(12, Dive(0.5f)));
    add(4, false, Clip().At(0, Flight(0, 0)).At(8, Climb(0), Ease::Out).At(12, Climb(0.5f)));
    add(5, false, Clip().At(0, Flight(0, 0)).At(8, Rush(0), Ease::Out).At(12, Rush(0.5f)));
    add(6, false, Clip().At(0, Flight(0, 0)).At(8, Brake(1), Ease::Out).At(12, Brake(0.5f)));
    // 7: lock-on stance: the game holds its last frame for as long as X is held.
    add(7, false, Clip().At(0, Flight(0, 0)).At(8, LockOn(1), Ease::Out).At(12, LockOn(0)));
    // 8: release: a short throw of both arms, played out.
    add(8, false, Clip().At(0, Flight(0, 0)).At(4, WindUp()).At(8, Throw(), Ease::Out).At(14, Flight(0, 0)));
    // 9: downed: she crumples, hangs limp (frames 10 to 30 repeat) and then gets back up.
    add(9, true,
        Clip()
            .At(0, Flight(0, 0))
            .At(5, Jolt(), Ease::Out)
            .At(kDownedLoopStart, Limp(0))
            .At(20, Limp(1))
            .At(kDownedLoopEnd, Limp(0))
            .At(45, Crouch(0.5f))
            .At(60, Flight(0, 0)));
    // 10: launch: crouched and ready to spring, then the spring, settling into flight so the
    // forward flight that follows picks up from its first frame.
    add(10, false,
        Clip()
            .At(0, Flight(0, 0))
            .At(15, Crouch(1))
            .At(40, Crouch(0.9f))
            .At(50, Crouch(1.05f))
            .At(56, Spring(), Ease::Out)
            .At(60, Flight(0, 0)));
    return motions;
}

} // namespace models
