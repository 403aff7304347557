// Linear blend skinning of positions and normals.
#include "core/Skinning.h"

#include <cmath>

namespace kit::core {

// Poses vertices on the CPU by blending rigid bone transforms. The constructor copies the model's
// rest vertices and packs each one's usable bone weights so that they sum to one. Skin then builds
// one transform per bone from an already evaluated pose and applies the weighted blend to every
// position and normal. The skeleton, pose and skinning data must come from the same model, because
// bone indices are not checked again. Skin reuses matrices_ as scratch space although it is const,
// so two calls on one object must not overlap.
Skinning::Skinning(const PmxModel& model) {
    const size_t count = model.vertices.size();
    const int32_t bones = static_cast<int32_t>(model.bones.size());
    rest_.resize(count);
    weights_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const PmxVertex& v = model.vertices[i];
        rest_[i].position = {v.position[0], v.position[1], v.position[2]};
        rest_[i].normal = {v.normal[0], v.normal[1], v.normal[2]};
        rest_[i].u = v.uv[0];
        rest_[i].v = v.uv[1];
        rest_[i].edgeScale = v.edgeScale;
        const int used = v.weightType == PmxWeightType::Bdef1                                          ? 1
                         : v.weightType == PmxWeightType::Bdef2 || v.weightType == PmxWeightType::Sdef ? 2
                                                                                                       : 4;
        Weights& w = weights_[i];
        float total = 0;
        for (int k = 0; k < used; ++k) {
            const float weight = used == 1 ? 1.0f : v.weights[k];
            // The negated comparison also rejects NaN. Accepted entries are packed to the front:
            // if weights 0.6 and 0.4 lose the second bone, count is 1, total is 0.6 and the
            // remaining weight becomes 1.
            if (v.bones[k] < 0 || v.bones[k] >= bones || !(weight > 0) || !std::isfinite(weight)) continue;
            w.bones[w.count] = v.bones[k];
            w.weights[w.count] = weight;
            total += weight;
            ++w.count;
        }
        // Weights that do not add up to one would shrink or swell the mesh.
        for (int k = 0; k < w.count; ++k)
            w.weights[k] /= total;
    }
}

void Skinning::Skin(const Skeleton& skeleton, const SkeletonPose& pose, const std::vector<Vec3>* offsets,
                    std::vector<ModelVertex>& out) const {
    const size_t boneCount = pose.worldRotation.size();
    matrices_.resize(boneCount);
    for (size_t b = 0; b < boneCount; ++b) {
        BoneMatrix& bm = matrices_[b];
        QuatToRows(pose.worldRotation[b], bm.m);
        // Folding the rest position into the translation makes the blend below equal to turning (p
        // - rest) and adding the world position, so a vertex at the bone's rest point lands
        // exactly on the posed bone.
        bm.t = pose.worldPosition[b] - Rotate(pose.worldRotation[b], skeleton.Bone(static_cast<int>(b)).rest);
    }
    out.resize(rest_.size());
    for (size_t i = 0; i < rest_.size(); ++i) {
        const ModelVertex& rest = rest_[i];
        ModelVertex& v = out[i];
        v.u = rest.u;
        v.v = rest.v;
        v.edgeScale = rest.edgeScale;
        // Offsets apply in rest space, before the bones, so a moved vertex still turns with its
        // bones.
        const Vec3 p = offsets ? rest.position + (*offsets)[i] : rest.position;
        const Weights& w = weights_[i];
        if (w.count == 0) {
            v.position = p;
            v.normal = rest.normal;
            continue;
        }
        float m[3][3] = {};
        Vec3 t{};
        for (int k = 0; k < w.count; ++k) {
            const BoneMatrix& bm = matrices_[w.bones[k]];
            const float weight = w.weights[k];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r][c] += bm.m[r][c] * weight;
            t = t + bm.t * weight;
        }
        v.position = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + t.x,
                      p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + t.y,
                      p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + t.z};
        const Vec3 n = rest.normal;
        // Normals take no translation. A blend of rotations can shorten vectors: equal parts of 0
        // and 90 degrees turn a perpendicular unit vector into one about 0.71 long, hence the
        // normalizing.
        v.normal = Normalized(Vec3{n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0],
                                   n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                                   n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]});
    }
}

} // namespace kit::core
