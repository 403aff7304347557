// One model instance's animation: its attached motions with their times, and the pose and
// skinned vertices worked out from them. Re-skins only when a motion, a time or the attachment
// set changed since the last update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModelMesh.h"

namespace kit::core {

class PosedModel {
public:
    explicit PosedModel(std::shared_ptr<ModelMesh> mesh);

    const std::shared_ptr<ModelMesh>& Mesh() const { return mesh_; }
    int Attach(int motion); // attach index, or -1 when the model has no such motion
    void Detach(int attachIndex);
    float TotalTime(int attachIndex) const; // the motion's last key frame; 0 for a bad index
    void SetTime(int attachIndex, float time);

    // Poses and skins when anything changed; returns the vertices either way.
    const std::vector<ModelVertex>& Update();
    uint64_t PoseVersion() const { return poseVersion_; }
    const SkeletonPose& Pose() const { return pose_; }

private:
    struct Attachment {
        int motion = -1; // -1 = a free slot
        float time = 0;
        bool operator==(const Attachment&) const = default;
    };

    void Evaluate();

    std::shared_ptr<ModelMesh> mesh_;
    std::vector<Attachment> attached_;
    std::vector<Attachment> posedFor_;
    bool posed_ = false;
    uint64_t poseVersion_ = 0;
    SkeletonPose pose_;
    std::vector<float> keyedMorphs_, morphWeights_;
    std::vector<Vec3> offsets_;
    std::vector<ModelVertex> vertices_;
};

} // namespace kit::core
