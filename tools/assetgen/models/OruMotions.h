// Oru's eleven motions, numbered as the game plays them: 0 idle flight, 1 firing, 2 hit,
// 3 dive, 4 climb, 5 forward rush, 6 braking, 7 lock-on stance, 8 release, 9 downed, 10 launch.
// Every motion starts near the idle pose, because the game rewinds a motion to its start before
// it switches to another.
#pragma once

#include <vector>

#include "MotionClip.h"

namespace models {

struct NumberedMotion {
    int number = 0;
    bool looping = false; // written as the "L" file
    kit::core::VmdMotion motion;
};

class OruMotions {
public:
    explicit OruMotions(const Skeleton& skeleton) : skeleton_(skeleton) {}
    std::vector<NumberedMotion> Build() const;

    // The downed motion loops between these frames while she stays down.
    static constexpr int kDownedLoopStart = 10;
    static constexpr int kDownedLoopEnd = 30;

private:
    const Skeleton& skeleton_;

    // The idle flight pose; `sway` -1..1 swings hair and limbs, `bob` lifts her.
    Pose Flight(float sway, float bob) const;
    Pose Firing(float recoil) const;
    Pose Jolt() const;
    Pose Dive(float sway) const;
    Pose Climb(float sway) const;
    Pose Rush(float sway) const;
    Pose Brake(float sway) const;
    Pose LockOn(float sway) const;
    Pose WindUp() const;
    Pose Throw() const;
    Pose Limp(float sway) const;
    Pose Crouch(float depth) const;
    Pose Spring() const;

    MotionClip Clip() const { return MotionClip(skeleton_, "オル"); }
};

} // namespace models
