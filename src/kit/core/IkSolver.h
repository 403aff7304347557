// CCD inverse kinematics: turns each link of a chain in turn so the effector nears the IK bone,
// clamping limited links to their angle ranges (knees bend one way and never flip).
#pragma once

#include "core/Skeleton.h"

namespace kit::core {

class IkSolver {
public:
    static void Solve(const Skeleton& skeleton, const SkeletonIk& ik, Vec3 target, SkeletonPose& pose);

private:
    static bool TurnLink(const Skeleton& skeleton, const SkeletonIk& ik, int linkIndex, Vec3 target,
                         SkeletonPose& pose);
    static Quat TurnHinge(const SkeletonIkLink& link, Quat local, Vec3 toEffector, Vec3 toTarget);
    static Quat BendHinge(const SkeletonIkLink& link, Quat local, Vec3 toUpper, Vec3 toEffector, float reach);
    static Quat TurnFree(const SkeletonIk& ik, int linkIndex, Quat local, Vec3 toEffector, Vec3 toTarget);
    static void Refresh(const Skeleton& skeleton, const SkeletonIk& ik, SkeletonPose& pose);
};

} // namespace kit::core
