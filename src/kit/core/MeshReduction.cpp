#include "core/MeshReduction.h"

#include <meshoptimizer.h>

namespace kit::core {

std::vector<uint32_t> ReducedTriangles(const std::vector<uint32_t>& triangles,
                                       const std::vector<ModelVertex>& vertices) {
    if (triangles.empty() || triangles.size() % 3 != 0) return triangles;
    for (const uint32_t index : triangles) {
        if (index >= vertices.size()) return triangles;
    }
    std::vector<uint32_t> reduced(triangles.size());
    // The tolerance is a share of the extent of every vertex given, the whole model's.
    const size_t kept = meshopt_simplify(reduced.data(), triangles.data(), triangles.size(),
                                         &vertices[0].position.x, vertices.size(), sizeof(ModelVertex), 0,
                                         kReductionTolerance, meshopt_SimplifyLockBorder, nullptr);
    reduced.resize(kept);
    return reduced;
}

} // namespace kit::core
