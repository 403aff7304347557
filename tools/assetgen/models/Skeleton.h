// A model's bones in their rest places, with leg IK, and forward kinematics for authoring poses
// (the motion keys of IK bones are computed from where the posed ankles end up).
#pragma once

#include <string>
#include <vector>

#include "Quaternion.h"
#include "Vector3.h"

namespace models {

struct IkLink {
    int bone = -1;
    bool limited = false;
    Vector3 lowDegrees, highDegrees;
};

struct Bone {
    std::string name;
    std::string englishName;
    int parent = -1;
    Vector3 position; // rest head, model space
    Vector3 tail;     // rest tail, model space: where the bone's segment ends
    bool movable = false;
    bool visible = true;
    int ikTarget = -1; // set on IK bones
    int ikLoops = 40;
    float ikLimitRadians = 2.0f;
    std::vector<IkLink> ikLinks;
};

struct BonePose {
    Quaternion rotation;
    Vector3 move;
};

// Where every bone is after a pose: its head and its turn in model space.
struct PosedBone {
    Vector3 position;
    Quaternion rotation;
};

class Skeleton {
public:
    int Add(Bone bone);
    int Find(const std::string& name) const; // -1 when absent
    const Bone& operator[](int index) const { return bones_[static_cast<size_t>(index)]; }
    Bone& operator[](int index) { return bones_[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(bones_.size()); }
    const std::vector<Bone>& bones() const { return bones_; }

    // Forward kinematics only (IK bones are not solved): `local` holds one pose per bone.
    std::vector<PosedBone> Solve(const std::vector<BonePose>& local) const;
    // Carries a rest-pose point with `bone` to where the posed skeleton puts it.
    static Vector3 Carry(const Bone& bone, const PosedBone& posed, Vector3 restPoint);

private:
    std::vector<Bone> bones_;
};

} // namespace models
