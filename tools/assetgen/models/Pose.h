// A hand-written pose: turns (degrees) and moves for named bones, every other bone at rest.
#pragma once

#include <string>
#include <vector>

#include "Skeleton.h"

namespace models {

class Pose {
public:
    explicit Pose(const Skeleton& skeleton);

    // Sets the bone's turn, replacing any earlier one; unknown names are ignored.
    Pose& Turn(const std::string& bone, float xDeg, float yDeg, float zDeg);
    // Adds a turn after the bone's present one.
    Pose& AddTurn(const std::string& bone, float xDeg, float yDeg, float zDeg);
    Pose& Move(const std::string& bone, Vector3 offset);
    // The two sides at once: the left bone gets the turn as given, the right its mirror image.
    Pose& TurnBoth(const std::string& leftBone, const std::string& rightBone, float xDeg, float yDeg,
                   float zDeg);

    const std::vector<BonePose>& bones() const { return bones_; }
    const Skeleton& skeleton() const { return *skeleton_; }

private:
    const Skeleton* skeleton_;
    std::vector<BonePose> bones_;
};

} // namespace models
