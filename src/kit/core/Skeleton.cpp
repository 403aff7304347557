// Posing: local transforms from the motion and append sources, world transforms down the
// hierarchy, IK where the order reaches an IK bone, then a final pass so bones that depend on IK
// links see their solved rotation.
#include "core/Skeleton.h"

#include <algorithm>
#include <numeric>

#include "core/IkSolver.h"

namespace kit::core {
namespace {

Vec3 ToVec3(const PmxVec3& v) {
    return {v[0], v[1], v[2]};
}

bool IsHinge(const PmxIkLink& link) {
    return link.hasLimit && link.lower[1] == 0 && link.upper[1] == 0 && link.lower[2] == 0 &&
           link.upper[2] == 0 && link.lower[0] != link.upper[0];
}

} // namespace

void SkeletonPose::Reset(size_t boneCount) {
    animTranslation.assign(boneCount, Vec3{});
    animRotation.assign(boneCount, Quat{});
    ikEnabled.assign(boneCount, 1);
    localTranslation.assign(boneCount, Vec3{});
    localRotation.assign(boneCount, Quat{});
    worldPosition.assign(boneCount, Vec3{});
    worldRotation.assign(boneCount, Quat{});
    ikSolved.assign(boneCount, 0);
}

Skeleton::Skeleton(const PmxModel& model) {
    const int count = static_cast<int>(model.bones.size());
    bones_.resize(count);
    for (int i = 0; i < count; ++i) {
        const PmxBone& source = model.bones[i];
        SkeletonBone& bone = bones_[i];
        bone.name = source.name;
        bone.rest = ToVec3(source.position);
        // A parent at or after its child (or itself) would make a cycle: treat it as a root.
        bone.parent = source.parent >= 0 && source.parent < count && source.parent != i ? source.parent : -1;
        bone.appendRotation = source.Has(kPmxBoneAppendRotation);
        bone.appendTranslation = source.Has(kPmxBoneAppendTranslation);
        bone.appendLocal = source.Has(kPmxBoneAppendLocal);
        if (source.appendParent >= 0 && source.appendParent < count && source.appendParent != i) {
            bone.appendSource = source.appendParent;
            bone.appendRatio = source.appendRatio;
        } else {
            bone.appendRotation = bone.appendTranslation = false;
        }
        bone.afterPhysics = source.Has(kPmxBoneAfterPhysics);
    }
    // Parent chains that loop are cut so every walk up the hierarchy ends.
    for (int i = 0; i < count; ++i) {
        int steps = 0;
        for (int b = bones_[i].parent; b >= 0; b = bones_[b].parent) {
            if (++steps > count) {
                bones_[i].parent = -1;
                break;
            }
        }
    }
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&model](int a, int b) {
        const PmxBone& ba = model.bones[a];
        const PmxBone& bb = model.bones[b];
        const bool pa = ba.Has(kPmxBoneAfterPhysics), pb = bb.Has(kPmxBoneAfterPhysics);
        if (pa != pb) return !pa;
        return ba.layer < bb.layer;
    });
    for (int i = 0; i < count; ++i) {
        if (model.bones[i].Has(kPmxBoneIk)) BuildIk(model, i);
    }
}

void Skeleton::BuildIk(const PmxModel& model, int bone) {
    const PmxBone& source = model.bones[bone];
    const int count = static_cast<int>(bones_.size());
    if (source.ikTarget < 0 || source.ikTarget >= count) return;
    SkeletonIk ik;
    ik.target = source.ikTarget;
    ik.loops = std::clamp(source.ikLoops, 0, 256);
    ik.limitAngle = source.ikLimitAngle;
    for (const PmxIkLink& link : source.ikLinks) {
        if (link.bone < 0 || link.bone >= count) continue;
        ik.links.push_back({link.bone, link.hasLimit, IsHinge(link), ToVec3(link.lower), ToVec3(link.upper)});
    }
    if (ik.links.empty()) return;
    // The chain runs from the effector up to the last link; when the links are not its ancestors,
    // refreshing the links and the effector themselves is the best there is.
    const int top = ik.links.back().bone;
    for (int b = ik.target; b >= 0; b = bones_[b].parent) {
        ik.chain.push_back(b);
        if (b == top) break;
    }
    if (ik.chain.back() != top) {
        ik.chain.clear();
        for (const SkeletonIkLink& link : ik.links)
            ik.chain.push_back(link.bone);
        ik.chain.insert(ik.chain.begin(), ik.target);
    }
    std::reverse(ik.chain.begin(), ik.chain.end());
    bones_[bone].ik = static_cast<int>(iks_.size());
    iks_.push_back(std::move(ik));
}

int Skeleton::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Skeleton::Evaluate(SkeletonPose& pose) const {
    std::fill(pose.ikSolved.begin(), pose.ikSolved.end(), 0);
    EvaluatePhase(false, pose);
    EvaluatePhase(true, pose);
}

void Skeleton::EvaluatePhase(bool afterPhysics, SkeletonPose& pose) const {
    for (int bone : order_) {
        if (bones_[bone].afterPhysics != afterPhysics) continue;
        UpdateLocal(bone, pose);
        UpdateWorld(bone, pose);
        const int ik = bones_[bone].ik;
        if (ik >= 0 && pose.ikEnabled[bone]) IkSolver::Solve(*this, iks_[ik], pose.worldPosition[bone], pose);
    }
    for (int bone : order_) {
        if (bones_[bone].afterPhysics != afterPhysics) continue;
        if (!pose.ikSolved[bone]) UpdateLocal(bone, pose);
        UpdateWorld(bone, pose);
    }
}

// An append source passes on its full local rotation (so chains of appends see each other's
// result), or only its animated one when the bone appends locally.
void Skeleton::UpdateLocal(int index, SkeletonPose& pose) const {
    const SkeletonBone& bone = bones_[index];
    Vec3 translation = pose.animTranslation[index];
    Quat rotation = pose.animRotation[index];
    if (bone.appendRotation) {
        const int src = bone.appendSource;
        const Quat given = bone.appendLocal ? pose.animRotation[src] : pose.localRotation[src];
        rotation = ScaleRotation(given, bone.appendRatio) * rotation;
    }
    if (bone.appendTranslation) {
        const int src = bone.appendSource;
        const Vec3 given = bone.appendLocal ? pose.animTranslation[src] : pose.localTranslation[src];
        translation = translation + given * bone.appendRatio;
    }
    pose.localTranslation[index] = translation;
    pose.localRotation[index] = rotation;
}

void Skeleton::UpdateWorld(int index, SkeletonPose& pose) const {
    const SkeletonBone& bone = bones_[index];
    const Vec3 offset = pose.localTranslation[index];
    if (bone.parent < 0) {
        pose.worldPosition[index] = bone.rest + offset;
        pose.worldRotation[index] = pose.localRotation[index];
        return;
    }
    const Quat parentRotation = pose.worldRotation[bone.parent];
    pose.worldPosition[index] = pose.worldPosition[bone.parent] +
                                Rotate(parentRotation, bone.rest - bones_[bone.parent].rest + offset);
    pose.worldRotation[index] = parentRotation * pose.localRotation[index];
}

} // namespace kit::core
