// Material borders found by bisection along each mixed edge; crossing vertices are shared by the
// two triangles of an edge so the cut surface stays closed.
#include "MaterialSeams.h"

#include <algorithm>
#include <array>
#include <vector>

namespace models {

namespace {

// Cut looks up the material at each vertex and rebuilds the triangle list: triangles of one
// material pass through, mixed ones are split at border vertices. BorderVertex finds where an edge
// changes material and records the result in a map that lasts for one Cut, so neighbouring
// triangles get the same index. AddBlend creates each new vertex and pulls it onto the figure.
// Vertices are only appended, so existing indices stay valid throughout.
constexpr int kBisectionSteps = 12;

} // namespace

uint32_t MaterialSeams::AddBlend(Mesh& mesh, const MeshVertex& a, const MeshVertex& b, float t) const {
    // Bones, weights and region cannot be mixed by a simple lerp, so they come whole from the
    // nearer end; a tie at 0.5 takes b.
    MeshVertex v = t < 0.5f ? a : b;
    v.position = Lerp(a.position, b.position, t);
    // One step onto the surface: the chord between two surface points dips below it.
    Vector3 g = figure_.Gradient(v.position, 0.05f);
    float g2 = Dot(g, g);
    // A Newton step: with distance 1 and a gradient of length 2 the point moves 0.5. A nearly zero
    // gradient gives no direction, so the point stays put.
    if (g2 > 1e-8f) v.position = v.position - g * (figure_.Distance(v.position) / g2);
    v.normal = Normalized(Lerp(a.normal, b.normal, t));
    v.edge = a.edge + (b.edge - a.edge) * t;
    mesh.vertices.push_back(v);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

uint32_t MaterialSeams::BorderVertex(Mesh& mesh, std::map<EdgeKey, uint32_t>& borders, uint32_t a,
                                     uint32_t b) const {
    // Edge (7, 3) and edge (3, 7) give the same key, so both triangles find one vertex.
    const EdgeKey key{std::min(a, b), std::max(a, b)};
    if (auto found = borders.find(key); found != borders.end()) return found->second;
    // Copies, because AddBlend grows the vertex array and could leave references dangling.
    const MeshVertex low = mesh.vertices[key.first], high = mesh.vertices[key.second];
    const int lowMaterial = figure_.Owner(low.position).material;
    // The inside end keeps the low vertex's material throughout; twelve halvings narrow the gap to
    // 1/4096 of the edge.
    float inside = 0, outside = 1;
    for (int step = 0; step < kBisectionSteps; ++step) {
        float middle = (inside + outside) * 0.5f;
        if (figure_.Owner(Lerp(low.position, high.position, middle)).material == lowMaterial)
            inside = middle;
        else
            outside = middle;
    }
    uint32_t index = AddBlend(mesh, low, high, (inside + outside) * 0.5f);
    borders.emplace(key, index);
    return index;
}

void MaterialSeams::Cut(Mesh& mesh) const {
    std::vector<int> material(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        material[i] = figure_.Owner(mesh.vertices[i].position).material;

    std::map<EdgeKey, uint32_t> borders;
    std::vector<MeshTriangle> cut;
    cut.reserve(mesh.triangles.size());
    auto emit = [&cut](uint32_t a, uint32_t b, uint32_t c, int m) { cut.push_back({{a, b, c}, m}); };
    for (const MeshTriangle& t : mesh.triangles) {
        std::array<uint32_t, 3> c = t.corners;
        std::array<int, 3> m = {material[c[0]], material[c[1]], material[c[2]]};
        if (m[0] == m[1] && m[1] == m[2]) {
            emit(c[0], c[1], c[2], m[0]);
            continue;
        }
        if (m[0] != m[1] && m[1] != m[2] && m[0] != m[2]) {
            // Three materials meet: each corner keeps the part nearest to it, up to the middle.
            MeshVertex centre = mesh.vertices[c[0]];
            centre.position =
                (mesh.vertices[c[0]].position + mesh.vertices[c[1]].position + mesh.vertices[c[2]].position) /
                3.0f;
            // Both ends are the same vertex, so this only moves the centroid onto the surface.
            uint32_t middle = AddBlend(mesh, centre, centre, 0);
            std::array<uint32_t, 3> border = {BorderVertex(mesh, borders, c[0], c[1]),
                                              BorderVertex(mesh, borders, c[1], c[2]),
                                              BorderVertex(mesh, borders, c[2], c[0])};
            for (int i = 0; i < 3; ++i) {
                emit(c[i], border[i], middle, m[i]);
                // border[(i + 2) % 3] lies on the edge that ends at corner i; for corner 0 that is
                // border[2]. The order keeps the triangle's winding.
                emit(c[i], middle, border[(i + 2) % 3], m[i]);
            }
            continue;
        }
        // Two materials: turn the triangle so the lone corner comes first.
        int lone = m[1] == m[2] ? 0 : (m[0] == m[2] ? 1 : 2);
        uint32_t a = c[lone], b = c[(lone + 1) % 3], d = c[(lone + 2) % 3];
        uint32_t ab = BorderVertex(mesh, borders, a, b), ad = BorderVertex(mesh, borders, a, d);
        emit(a, ab, ad, m[lone]);
        // The remaining four-sided piece is split along the diagonal from ab to d.
        emit(ab, b, d, m[(lone + 1) % 3]);
        emit(ab, d, ad, m[(lone + 1) % 3]);
    }
    mesh.triangles = std::move(cut);
}

} // namespace models
