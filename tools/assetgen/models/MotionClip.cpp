// Keys and ease curves of an authored motion.
#include "MotionClip.h"

namespace models {

namespace {

// Each set holds the two control points of a VMD Bezier curve on a 0 to 127 scale, as x1, y1, x2,
// y2. Points on the diagonal, such as 20, 20 and 107, 107, give a straight line.
kit::core::VmdCurve CurveFor(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return {20, 20, 107, 107};
    case Ease::InOut:
        return {64, 0, 64, 127};
    case Ease::Out: // fast away from the previous pose, settling into this one
        return {10, 60, 60, 127};
    case Ease::In:
        return {60, 0, 117, 67};
    }
    return {};
}

} // namespace

MotionClip& MotionClip::At(int frame, const Pose& pose, Ease ease) {
    stops_.push_back({frame, pose.bones(), ease});
    lastFrame_ = std::max(lastFrame_, frame);
    return *this;
}

kit::core::VmdMotion MotionClip::ToVmd() const {
    kit::core::VmdMotion motion;
    motion.modelName = modelName_;
    for (const Stop& stop : stops_) {
        std::vector<BonePose> keyed = stop.bones;
        // Solved once per stop, before the IK moves are written. An ankle resting at y 1.2 and
        // posed at y 3.2 gives its IK bone a move of 2.0 in y.
        std::vector<PosedBone> posed = skeleton_.Solve(keyed);
        for (int i = 0; i < skeleton_.Count(); ++i) {
            const Bone& bone = skeleton_[i];
            if (bone.ikTarget >= 0)
                keyed[static_cast<size_t>(i)].move =
                    posed[static_cast<size_t>(bone.ikTarget)].position - skeleton_[bone.ikTarget].position;
        }
        // Bone 0, the root, gets no key here, so the model-space moves above also hold as local
        // moves for IK bones parented to it.
        for (int i = 1; i < skeleton_.Count(); ++i) {
            const BonePose& pose = keyed[static_cast<size_t>(i)];
            kit::core::VmdBoneKey key;
            key.bone = skeleton_[i].name;
            key.frame = static_cast<uint32_t>(stop.frame);
            key.position = {pose.move.x, pose.move.y, pose.move.z};
            key.rotation = {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w};
            key.curves.fill(CurveFor(stop.ease));
            motion.boneKeys.push_back(key);
        }
    }
    return motion;
}

} // namespace models
