// Building poses by bone name.
#include "Pose.h"

namespace models {

// Keeps one BonePose per skeleton bone, at the bone's own index, and lets chained calls fill them
// in by name. The skeleton is held by pointer and must outlive the pose.
Pose::Pose(const Skeleton& skeleton) : skeleton_(&skeleton), bones_(static_cast<size_t>(skeleton.Count())) {}

Pose& Pose::Turn(const std::string& bone, float xDeg, float yDeg, float zDeg) {
    int index = skeleton_->Find(bone);
    if (index >= 0)
        bones_[static_cast<size_t>(index)].rotation = Quaternion::FromEulerDegrees(xDeg, yDeg, zDeg);
    return *this;
}

// Order matters: after Turn 30 about x, adding 10 gives 40, while a later Turn throws both away.
Pose& Pose::AddTurn(const std::string& bone, float xDeg, float yDeg, float zDeg) {
    int index = skeleton_->Find(bone);
    if (index >= 0) {
        BonePose& pose = bones_[static_cast<size_t>(index)];
        pose.rotation = pose.rotation.Then(Quaternion::FromEulerDegrees(xDeg, yDeg, zDeg));
    }
    return *this;
}

// Replaces the earlier offset and leaves the rotation alone.
Pose& Pose::Move(const std::string& bone, Vector3 offset) {
    int index = skeleton_->Find(bone);
    if (index >= 0) bones_[static_cast<size_t>(index)].move = offset;
    return *this;
}

Pose& Pose::TurnBoth(const std::string& leftBone, const std::string& rightBone, float xDeg, float yDeg,
                     float zDeg) {
    // Mirroring across x = 0 keeps the x turn and flips the y and z turns.
    Turn(leftBone, xDeg, yDeg, zDeg);
    // (10, 20, 30) on the left becomes (10, -20, -30) here.
    return Turn(rightBone, xDeg, -yDeg, -zDeg);
}

} // namespace models
