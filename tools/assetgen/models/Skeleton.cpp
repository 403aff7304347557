// Bone lookup and forward kinematics.
#include "Skeleton.h"

namespace models {

// Keeps bones in a flat list where the index is a bone's identity, finds them by name, and turns
// local poses into model-space heads and rotations. Solve reads a parent's result while working on
// its child, so parents must be added first; Carry then moves rest points by one solved bone.
int Skeleton::Add(Bone bone) {
    bones_.push_back(std::move(bone));
    return Count() - 1;
}

int Skeleton::Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (bones_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

std::vector<PosedBone> Skeleton::Solve(const std::vector<BonePose>& local) const {
    std::vector<PosedBone> posed(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        // A pose list shorter than the skeleton leaves the remaining bones at the default pose.
        BonePose pose = i < local.size() ? local[i] : BonePose{};
        if (bone.parent < 0) {
            posed[i] = {bone.position + pose.move, pose.rotation};
            continue;
        }
        // Parents come before their children, as in the file.
        const PosedBone& parent = posed[static_cast<size_t>(bone.parent)];
        const Bone& parentBone = bones_[static_cast<size_t>(bone.parent)];
        // The rest offset between the two heads and the local move are both in the parent's frame,
        // so the parent's posed rotation turns their sum.
        posed[i].position =
            parent.position + parent.rotation.Rotate(bone.position - parentBone.position + pose.move);
        posed[i].rotation = pose.rotation.Then(parent.rotation);
    }
    return posed;
}

Vector3 Skeleton::Carry(const Bone& bone, const PosedBone& posed, Vector3 restPoint) {
    return posed.position + posed.rotation.Rotate(restPoint - bone.position);
}

} // namespace models
