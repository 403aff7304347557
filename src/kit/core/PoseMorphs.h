// A model's morphs as posing applies them: vertex morphs move rest positions, bone morphs add to
// the bones' animated values, and group morphs pass their weight on to their members.
#pragma once

#include <string>
#include <vector>

#include "core/PmxModel.h"
#include "core/SkeletonPose.h"

namespace kit::core {

class PoseMorphs {
public:
    PoseMorphs() = default;
    explicit PoseMorphs(const PmxModel& model);

    size_t Count() const { return names_.size(); }
    const std::vector<std::string>& Names() const { return names_; }
    // Group morphs spread into their members (one level, as MMD does), giving each morph's weight.
    void Resolve(const std::vector<float>& keyed, std::vector<float>& effective) const;
    // Adds the effective weights' vertex offsets into `offsets` (one per vertex, zeroed by the caller).
    // Returns false when no vertex morph is active.
    bool VertexOffsets(const std::vector<float>& effective, std::vector<Vec3>& offsets) const;
    void ApplyBones(const std::vector<float>& effective, SkeletonPose& pose) const;

private:
    struct VertexOffset {
        uint32_t vertex;
        Vec3 offset;
    };
    struct BoneOffset {
        int bone;
        Vec3 translation;
        Quat rotation;
    };
    struct Member {
        int morph;
        float weight;
    };
    std::vector<std::string> names_;
    std::vector<std::vector<VertexOffset>> vertex_;
    std::vector<std::vector<BoneOffset>> bone_;
    std::vector<std::vector<Member>> group_;
};

} // namespace kit::core
