// Posing one instance: motions are sampled in attach order (a later motion's keys win for the
// bones and morphs it keys), then morphs, bones with append and IK, and skinning.
#include "core/PosedModel.h"

#include <algorithm>

namespace kit::core {

// Turns the attached motions and their times into a pose and skinned vertices for one model
// instance. Attach, Detach and SetTime only edit the slot list; Update compares it with the list
// last posed and runs Evaluate when they differ or nothing has been posed yet. The mesh must not
// be null, as its bone and morph counts size the buffers here.
PosedModel::PosedModel(std::shared_ptr<ModelMesh> mesh) : mesh_(std::move(mesh)) {
    pose_.Reset(mesh_->Bones().BoneCount());
    keyedMorphs_.assign(mesh_->Morphs().Count(), 0);
}

int PosedModel::Attach(int motion) {
    if (!mesh_->Motion(motion)) return -1;
    // The first free slot is reused, and its position also sets the sampling order: after
    // detaching 1 of 0, 1, 2, the next motion gets index 1 and is sampled before 2.
    auto free =
        std::find_if(attached_.begin(), attached_.end(), [](const Attachment& a) { return a.motion < 0; });
    if (free == attached_.end()) free = attached_.insert(attached_.end(), Attachment{});
    *free = {motion, 0};
    return static_cast<int>(free - attached_.begin());
}

void PosedModel::Detach(int attachIndex) {
    if (attachIndex < 0 || attachIndex >= static_cast<int>(attached_.size())) return;
    // The slot is emptied, not erased, so the indexes callers hold for other motions stay valid;
    // only free slots at the end are removed.
    attached_[attachIndex] = Attachment{};
    while (!attached_.empty() && attached_.back().motion < 0)
        attached_.pop_back();
}

float PosedModel::TotalTime(int attachIndex) const {
    if (attachIndex < 0 || attachIndex >= static_cast<int>(attached_.size())) return 0;
    const PoseMotion* motion = mesh_->Motion(attached_[attachIndex].motion);
    return motion ? motion->LastFrame() : 0;
}

void PosedModel::SetTime(int attachIndex, float time) {
    if (attachIndex < 0 || attachIndex >= static_cast<int>(attached_.size())) return;
    if (attached_[attachIndex].motion >= 0) attached_[attachIndex].time = time;
}

const std::vector<ModelVertex>& PosedModel::Update() {
    if (!posed_ || attached_ != posedFor_) {
        Evaluate();
        posedFor_ = attached_;
        posed_ = true;
        ++poseVersion_;
    }
    return vertices_;
}

void PosedModel::Evaluate() {
    const ModelMesh& mesh = *mesh_;
    // Sampling writes keyed entries only, so without this reset, values from a detached motion or
    // an earlier time would linger. IK starts enabled.
    std::fill(pose_.animTranslation.begin(), pose_.animTranslation.end(), Vec3{});
    std::fill(pose_.animRotation.begin(), pose_.animRotation.end(), Quat{});
    std::fill(pose_.ikEnabled.begin(), pose_.ikEnabled.end(), 1);
    std::fill(keyedMorphs_.begin(), keyedMorphs_.end(), 0.0f);
    for (const Attachment& a : attached_) {
        const PoseMotion* motion = mesh.Motion(a.motion);
        if (!motion) continue;
        motion->SampleBones(a.time, pose_);
        motion->SampleMorphs(a.time, keyedMorphs_);
        motion->SampleIk(a.time, pose_);
    }
    // Group weights can be spread only once all motions are sampled, and bone morphs must be in
    // the pose before the skeleton is evaluated.
    mesh.Morphs().Resolve(keyedMorphs_, morphWeights_);
    mesh.Morphs().ApplyBones(morphWeights_, pose_);
    mesh.Bones().Evaluate(pose_);
    bool moved = false;
    // With all weights at zero, the per-vertex buffer need not be cleared. If only bone morphs are
    // active, `moved` stays false and skinning gets no offsets.
    if (std::any_of(morphWeights_.begin(), morphWeights_.end(), [](float w) { return w != 0; })) {
        offsets_.assign(mesh.Skin().VertexCount(), Vec3{});
        moved = mesh.Morphs().VertexOffsets(morphWeights_, offsets_);
    }
    mesh.Skin().Skin(mesh.Bones(), pose_, moved ? &offsets_ : nullptr, vertices_);
}

} // namespace kit::core
