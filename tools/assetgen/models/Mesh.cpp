// Joining mesh pieces and ordering their triangles for the file.
#include "Mesh.h"

#include <algorithm>

namespace models {

// Pieces are joined by shifting the added corners past the vertices already held (corner 2 becomes
// 12 after 10 vertices), while sorting reorders triangles alone and leaves their indices valid.
void Mesh::Append(const Mesh& other) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (MeshTriangle t : other.triangles) {
        for (uint32_t& c : t.corners)
            c += base;
        triangles.push_back(t);
    }
}

std::vector<int> Mesh::SortByMaterial(int materialCount) {
    // Stable, so triangles of one material keep the order in which they were appended.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const MeshTriangle& a, const MeshTriangle& b) { return a.material < b.material; });
    std::vector<int> counts(static_cast<size_t>(materialCount), 0);
    for (const MeshTriangle& t : triangles) {
        // A material outside the range is still sorted but not counted.
        if (t.material >= 0 && t.material < materialCount) ++counts[static_cast<size_t>(t.material)];
    }
    return counts;
}

Vector3 Mesh::Low() const {
    // An empty mesh returns these start values, which puts Low above High.
    Vector3 lo{1e9f, 1e9f, 1e9f};
    for (const MeshVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    }
    return lo;
}

Vector3 Mesh::High() const {
    Vector3 hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : vertices) {
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    return hi;
}

} // namespace models
