// One instance's bone state: what the motion asks for, and the local and world transforms that
// posing works out from it. Kept between frames so posing allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/PoseMath.h"

namespace kit::core {

struct SkeletonPose {
    // Input, per bone: the motion's (and bone morphs') translation and rotation.
    std::vector<Vec3> animTranslation;
    std::vector<Quat> animRotation;
    // Input, per bone: 0 turns that IK bone off (a motion's IK switch); other bones ignore it.
    std::vector<uint8_t> ikEnabled;
    // Worked out by Skeleton::Evaluate.
    std::vector<Vec3> localTranslation;
    std::vector<Quat> localRotation;
    std::vector<Vec3> worldPosition; // where the bone's origin is now
    std::vector<Quat> worldRotation;
    std::vector<uint8_t> ikSolved; // set on IK links this frame, so the final pass keeps their rotation

    void Reset(size_t boneCount); // rest pose, every IK on
};

} // namespace kit::core
