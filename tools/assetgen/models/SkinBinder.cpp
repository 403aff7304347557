// Inverse-distance skin weights over each region's bones, keeping the four strongest.
#include "SkinBinder.h"

#include <algorithm>
#include <cmath>

namespace models {

float SkinBinder::DistanceToBone(int bone, Vector3 p) const {
    const Bone& b = skeleton_[bone];
    Vector3 along = b.tail - b.position;
    float length2 = Dot(along, along);
    float t = length2 > 1e-8f ? std::clamp(Dot(p - b.position, along) / length2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (b.position + along * t));
}

void SkinBinder::Bind(Mesh& mesh) const {
    for (MeshVertex& v : mesh.vertices) {
        const std::vector<int>& candidates = regionBones_[static_cast<size_t>(
            std::clamp(v.region, 0, static_cast<int>(regionBones_.size()) - 1))];
        std::vector<std::pair<float, int>> ranked;
        for (int bone : candidates) {
            // The fourth power keeps a limb's middle on its own bone and shares only near joints.
            float d = DistanceToBone(bone, v.position) + 0.15f;
            ranked.emplace_back(1.0f / (d * d * d * d), bone);
        }
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        ranked.resize(std::min<size_t>(ranked.size(), 4));
        float total = 0;
        for (const auto& [weight, bone] : ranked)
            total += weight;
        v.bones = {0, 0, 0, 0};
        v.weights = {0, 0, 0, 0};
        for (size_t i = 0; i < ranked.size(); ++i) {
            v.bones[i] = ranked[i].second;
            v.weights[i] = ranked[i].first / total;
        }
    }
}

} // namespace models
