// A motion authored as a row of poses on the frame line, each reached along an ease curve;
// becomes a VMD motion with a key on every posed bone at every pose.
#pragma once

#include <string>
#include <vector>

#include "Pose.h"
#include "core/VmdMotion.h"

namespace models {

enum class Ease { Linear, InOut, Out, In };

class MotionClip {
public:
    MotionClip(const Skeleton& skeleton, std::string modelName)
        : skeleton_(skeleton), modelName_(std::move(modelName)) {}

    // Poses must come in rising frame order; the ease shapes the way from the previous pose.
    MotionClip& At(int frame, const Pose& pose, Ease ease = Ease::InOut);

    int LastFrame() const { return lastFrame_; }
    // IK bones are keyed where the pose's forward kinematics put their targets, so the solver
    // only keeps the feet where the pose already has them.
    kit::core::VmdMotion ToVmd() const;

private:
    struct Stop {
        int frame;
        std::vector<BonePose> bones;
        Ease ease;
    };
    const Skeleton& skeleton_;
    std::string modelName_;
    std::vector<Stop> stops_;
    int lastFrame_ = 0;
};

} // namespace models
