// CPU skinning: each vertex blends up to four bone transforms (BDEF1/2/4; SDEF is taken as BDEF2
// and QDEF as BDEF4). CPU because it is cheap enough (bench_pose: 10,000 vertices on 100 bones
// pose and skin in about 0.3 ms a frame) and because the renderer then receives finished vertices,
// so both backends and the headless tests see the same geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ModelDraw.h"
#include "core/PmxModel.h"
#include "core/Skeleton.h"

namespace kit::core {

class Skinning {
public:
    Skinning() = default;
    explicit Skinning(const PmxModel& model);

    size_t VertexCount() const { return rest_.size(); }
    const std::vector<ModelVertex>& Rest() const { return rest_; }
    // Skins every vertex; `offsets` (one per vertex) moves rest positions first when non-null.
    void Skin(const Skeleton& skeleton, const SkeletonPose& pose, const std::vector<Vec3>* offsets,
              std::vector<ModelVertex>& out) const;

private:
    struct BoneMatrix {
        float m[3][3];
        Vec3 t;
    };
    struct Weights {
        uint16_t count = 0; // 0 = not skinned (no valid bone)
        int32_t bones[4] = {0, 0, 0, 0};
        float weights[4] = {0, 0, 0, 0};
    };

    std::vector<ModelVertex> rest_;
    std::vector<Weights> weights_;
    mutable std::vector<BoneMatrix> matrices_;
};

} // namespace kit::core
