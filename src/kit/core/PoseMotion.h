// A VMD motion bound to one model: its keys grouped per bone and per morph (matched by name),
// sorted by frame and sampled at any time. Translation eases per axis along the key's Bezier
// curves, rotation by slerp along its rotation curve.
#pragma once

#include <string>
#include <vector>

#include "core/SkeletonPose.h"
#include "core/VmdMotion.h"

namespace kit::core {

class Skeleton;

// y of the curve at x (both 0..1).
float EvaluateCurve(const VmdCurve& curve, float x);

class PoseMotion {
public:
    PoseMotion(const VmdMotion& motion, const Skeleton& skeleton, const std::vector<std::string>& morphNames);

    float LastFrame() const { return lastFrame_; }
    // Writes the keyed bones' animated values into the pose (bones without keys keep theirs).
    void SampleBones(float frame, SkeletonPose& pose) const;
    // Sets the keyed morphs' weights.
    void SampleMorphs(float frame, std::vector<float>& weights) const;
    // Applies the latest IK switches at or before `frame`.
    void SampleIk(float frame, SkeletonPose& pose) const;

private:
    struct BoneKey {
        float frame;
        Vec3 position;
        Quat rotation;
        std::array<VmdCurve, 4> curves;
    };
    struct BoneTrack {
        int bone;
        std::vector<BoneKey> keys;
    };
    struct MorphKey {
        float frame;
        float weight;
    };
    struct MorphTrack {
        int morph;
        std::vector<MorphKey> keys;
    };
    struct IkKey {
        float frame;
        std::vector<std::pair<int, bool>> switches; // bone, enabled
    };

    static void SampleTrack(const BoneTrack& track, float frame, Vec3& position, Quat& rotation);

    std::vector<BoneTrack> bones_;
    std::vector<MorphTrack> morphs_;
    std::vector<IkKey> ik_;
    float lastFrame_ = 0;
};

} // namespace kit::core
