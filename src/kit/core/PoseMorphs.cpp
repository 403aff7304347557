// Morph application for posing.
#include "core/PoseMorphs.h"

#include <cmath>

namespace kit::core {

// Copies a model's morphs into vertex, bone and group lists that share the morph's index, then
// applies them by weight. Offsets whose vertex, bone or member index is out of range are dropped
// here, so the other methods index without checks. Resolve must run first: it turns keyed weights
// into the effective ones that VertexOffsets and ApplyBones read.
PoseMorphs::PoseMorphs(const PmxModel& model) {
    const size_t count = model.morphs.size();
    names_.resize(count);
    vertex_.resize(count);
    bone_.resize(count);
    group_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const PmxMorph& m = model.morphs[i];
        names_[i] = m.name;
        for (const PmxVertexOffset& o : m.vertexOffsets) {
            if (o.vertex >= 0 && static_cast<size_t>(o.vertex) < model.vertices.size())
                vertex_[i].push_back(
                    {static_cast<uint32_t>(o.vertex), {o.offset[0], o.offset[1], o.offset[2]}});
        }
        for (const PmxBoneOffset& o : m.boneOffsets) {
            if (o.bone < 0 || static_cast<size_t>(o.bone) >= model.bones.size()) continue;
            const auto& r = o.rotation;
            bone_[i].push_back({o.bone,
                                {o.translation[0], o.translation[1], o.translation[2]},
                                Normalized(Quat{r[0], r[1], r[2], r[3]})});
        }
        if (m.type != PmxMorphType::Group) continue;
        for (const PmxGroupOffset& o : m.groupOffsets) {
            // Groups inside groups are not followed, so a group naming itself cannot loop.
            if (o.morph >= 0 && static_cast<size_t>(o.morph) < count &&
                model.morphs[o.morph].type != PmxMorphType::Group)
                group_[i].push_back({o.morph, o.weight});
        }
    }
}

void PoseMorphs::Resolve(const std::vector<float>& keyed, std::vector<float>& effective) const {
    // Group weights are read from `keyed` and added to the copy, so a member's own key still
    // counts and the sum is not clamped. A group at 0.5 with member weight 0.8 lifts a member
    // keyed at 0.3 to 0.7.
    effective = keyed;
    for (size_t i = 0; i < group_.size(); ++i) {
        if (keyed[i] == 0) continue;
        for (const Member& member : group_[i])
            effective[member.morph] += keyed[i] * member.weight;
    }
}

bool PoseMorphs::VertexOffsets(const std::vector<float>& effective, std::vector<Vec3>& offsets) const {
    bool any = false;
    for (size_t i = 0; i < vertex_.size(); ++i) {
        const float weight = effective[i];
        if (weight == 0 || vertex_[i].empty()) continue;
        any = true;
        // Active morphs that touch the same vertex add up, so `offsets` must already hold an entry
        // for each vertex.
        for (const VertexOffset& o : vertex_[i])
            offsets[o.vertex] = offsets[o.vertex] + o.offset * weight;
    }
    return any;
}

void PoseMorphs::ApplyBones(const std::vector<float>& effective, SkeletonPose& pose) const {
    for (size_t i = 0; i < bone_.size(); ++i) {
        const float weight = effective[i];
        if (weight == 0) continue;
        for (const BoneOffset& o : bone_[i]) {
            pose.animTranslation[o.bone] = pose.animTranslation[o.bone] + o.translation * weight;
            // The morph's turn comes after the animated one, so the motions must be sampled before
            // this. Slerp stops at the full rotation for weights above 1, while the translation
            // goes on scaling.
            pose.animRotation[o.bone] = Slerp(Quat{}, o.rotation, weight) * pose.animRotation[o.bone];
        }
    }
}

} // namespace kit::core
