// A model's bones as posing needs them: rest positions, parents, append (grant) sources and IK
// chains, in evaluation order (before-physics bones, then after-physics ones, each stably sorted
// by deform layer, then index).
#pragma once

#include <string>
#include <vector>

#include "core/PmxModel.h"
#include "core/SkeletonPose.h"

namespace kit::core {

struct SkeletonIkLink {
    int bone = -1;
    bool limited = false;
    bool hinge = false; // limited to turning about x only, like a knee
    Vec3 lower, upper;
};

struct SkeletonIk {
    int target = -1; // the effector bone brought to the IK bone
    int loops = 0;
    float limitAngle = 0;
    std::vector<SkeletonIkLink> links;
    std::vector<int> chain; // bones to refresh after a link turns, parents first
};

struct SkeletonBone {
    std::string name;
    Vec3 rest;
    int parent = -1;
    int appendSource = -1;
    float appendRatio = 0;
    bool appendRotation = false, appendTranslation = false, appendLocal = false;
    bool afterPhysics = false;
    int ik = -1; // index into Iks()
};

class Skeleton {
public:
    Skeleton() = default;
    explicit Skeleton(const PmxModel& model);

    size_t BoneCount() const { return bones_.size(); }
    const SkeletonBone& Bone(int index) const { return bones_[index]; }
    const std::vector<SkeletonIk>& Iks() const { return iks_; }
    const std::vector<int>& Order() const { return order_; }
    int FindBone(const std::string& name) const; // -1 when absent

    // Works out local and world transforms from the pose's animated values.
    void Evaluate(SkeletonPose& pose) const;
    // The world transform of one bone from its parent's and its own local one.
    void UpdateWorld(int bone, SkeletonPose& pose) const;
    // The local transform of one bone from its animated values and its append source.
    void UpdateLocal(int bone, SkeletonPose& pose) const;

private:
    void BuildIk(const PmxModel& model, int bone);
    void EvaluatePhase(bool afterPhysics, SkeletonPose& pose) const;

    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonIk> iks_;
    std::vector<int> order_;
};

} // namespace kit::core
