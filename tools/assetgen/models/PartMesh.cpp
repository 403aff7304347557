// Tubes, rings and ellipsoids as triangle meshes with exact normals.
#include "PartMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace models {

namespace {

// Builds thin parts directly as triangle meshes, with each normal taken from the shape's own
// formula rather than averaged from faces. Tube does the sweeping: it lays an ellipse of vertices
// round each section, then joins neighbouring ellipses with quads split in two. Ring is a closed
// Tube whose sections stand on a circle, while Ellipsoid places its own latitude rings between two
// poles. Both meshing paths add corners through Vertex and faces through Triangle, so vertices
// have to be in the mesh before the triangles that name them. AtHeight helps to place such parts
// at a chosen distance from a sculpted figure.
constexpr float kTwoPi = 6.2831853f;

// Drops the part of v that runs along the tube, so the result stands square to it. This needs
// `along` at unit length and v not parallel to it, or nothing would be left to give a direction.
Vector3 Across(Vector3 v, Vector3 along) {
    return Normalized(v - along * Dot(v, along));
}

} // namespace

// Normalises here, so callers can pass a surface gradient of whatever non-zero length.
MeshVertex PartMesh::Vertex(Vector3 position, Vector3 normal) const {
    MeshVertex v;
    v.position = position;
    v.normal = Normalized(normal);
    v.region = region_;
    v.edge = edge_;
    return v;
}

// Callers may list corners in either order, since the winding is settled here from the summed
// normals. Triangles that name a corner twice have no area and are dropped.
void PartMesh::Triangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) const {
    if (a == b || b == c || a == c) return;
    const MeshVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
    const Vector3 outward = va.normal + vb.normal + vc.normal;
    // Front faces: the edge cross product points out of the part, as the sculpted mesh has it.
    if (Dot(Cross(vb.position - va.position, vc.position - va.position), outward) < 0) std::swap(b, c);
    mesh.triangles.push_back({{a, b, c}, material_});
}

// Fewer than two sections or three sides give an empty mesh, not an error.
Mesh PartMesh::Tube(const std::vector<TubeSection>& sections, bool closed, int sides) const {
    Mesh mesh;
    const size_t count = sections.size();
    if (count < 2 || sides < 3) return mesh;
    std::vector<Vector3> along(count);
    for (size_t i = 0; i < count; ++i) {
        // The direction at a section runs from the one before to the one after, which averages the
        // bend. With five sections, section 0 looks at 4 and 1 when closed; when open it stands in
        // for its missing neighbour and looks at 0 and 1.
        const size_t before = i > 0 ? i - 1 : (closed ? count - 1 : 0);
        const size_t after = i + 1 < count ? i + 1 : (closed ? 0 : count - 1);
        along[i] = Normalized(sections[after].centre - sections[before].centre);
    }
    for (size_t i = 0; i < count; ++i) {
        const TubeSection& s = sections[i];
        const Vector3 out = Across(s.outward, along[i]);
        // `along` and `out` are perpendicular unit vectors, so their cross product needs no
        // normalising.
        const Vector3 side = Cross(along[i], out);
        for (int k = 0; k < sides; ++k) {
            const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(sides);
            const float c = std::cos(angle), n = std::sin(angle);
            // The normal divides by the half sizes where the position multiplies, because an
            // ellipse's normal leans toward its thin direction. With halfThickness 1 and halfWidth
            // 2 at 45 degrees, the position is (0.71, 1.41) but the normal runs along (0.71,
            // 0.35). Both half sizes must be non-zero.
            mesh.vertices.push_back(Vertex(s.centre + out * (s.halfThickness * c) + side * (s.halfWidth * n),
                                           out * (c / s.halfThickness) + side * (n / s.halfWidth)));
        }
    }
    // The wrap lets k + 1 run past the last side: with 8 sides, section 2 and k = 8 give vertex
    // 16, the first of that section.
    auto at = [sides](size_t section, int k) {
        return static_cast<uint32_t>(section * static_cast<size_t>(sides) + static_cast<size_t>(k % sides));
    };
    // A closed tube has one more span, which leads from the last section back to section 0.
    const size_t spans = closed ? count : count - 1;
    for (size_t i = 0; i < spans; ++i) {
        const size_t next = (i + 1) % count;
        for (int k = 0; k < sides; ++k) {
            Triangle(mesh, at(i, k), at(next, k), at(next, k + 1));
            Triangle(mesh, at(i, k), at(next, k + 1), at(i, k + 1));
        }
    }
    if (closed) return mesh;
    // The cap's fan reuses the end section's vertices, so the shading runs on from the wall to the
    // tip. The tip stands 0.8 of the smaller half size beyond the end, which keeps the cap in
    // proportion on flat straps.
    for (size_t end : {size_t{0}, count - 1}) {
        const TubeSection& s = sections[end];
        const Vector3 tip = end == 0 ? -along[end] : along[end];
        const auto cap = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(
            Vertex(s.centre + tip * (std::min(s.halfWidth, s.halfThickness) * 0.8f), tip));
        for (int k = 0; k < sides; ++k)
            Triangle(mesh, cap, at(end, k), at(end, k + 1));
    }
    return mesh;
}

// The circle is laid out round the y axis, then turned onto `axis`. The start isn't repeated at
// the end: 32 segments stop at 348.75 degrees and the closed tube makes the last join. Equal half
// sizes make the tube round.
Mesh PartMesh::Ring(Vector3 centre, Vector3 axis, float radius, float thickness, int segments,
                    int sides) const {
    const Quaternion turn = Quaternion::Between({0, 1, 0}, axis);
    std::vector<TubeSection> sections;
    for (int i = 0; i < segments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 out = turn.Rotate({std::cos(angle), 0, std::sin(angle)});
        sections.push_back({centre + out * radius, out, thickness, thickness});
    }
    return Tube(sections, true, sides);
}

// Vertices are stored as the bottom pole, then the inner rings from low to high, then the top
// pole. The defaults give 1 + 11 * 24 + 1 = 266 vertices, with the top at 265. `rings` must be at
// least 2, so that there is a ring between the poles.
Mesh PartMesh::Ellipsoid(Vector3 centre, Vector3 radii, Quaternion turn, int segments, int rings) const {
    Mesh mesh;
    auto place = [&](float latitude, float longitude) {
        const Vector3 unit{std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                           std::cos(latitude) * std::sin(longitude)};
        const Vector3 local = Mul(unit, radii);
        // Dividing by the radii gives the ellipsoid's gradient; the unit vector itself would be
        // right for a sphere but would tilt wrongly on a flattened shape.
        const Vector3 normal{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
        mesh.vertices.push_back(Vertex(centre + turn.Rotate(local), turn.Rotate(normal)));
    };
    constexpr float kHalfPi = 1.5707963f;
    place(-kHalfPi, 0);
    for (int j = 1; j < rings; ++j)
        for (int i = 0; i < segments; ++i)
            place(-kHalfPi + 2 * kHalfPi * static_cast<float>(j) / static_cast<float>(rings),
                  kTwoPi * static_cast<float>(i) / static_cast<float>(segments));
    place(kHalfPi, 0);
    const auto top = static_cast<uint32_t>(mesh.vertices.size() - 1);
    // Rings count from 1 because vertex 0 is the pole. With 24 segments, at(11, 23) is 264, just
    // below the top.
    auto at = [segments](int ring, int i) {
        return static_cast<uint32_t>(1 + (ring - 1) * segments + (i % segments));
    };
    for (int i = 0; i < segments; ++i) {
        Triangle(mesh, 0, at(1, i), at(1, i + 1));
        Triangle(mesh, top, at(rings - 1, i + 1), at(rings - 1, i));
        // Bands between two inner rings; with two rings there are none and the pole fans meet.
        for (int j = 1; j + 1 < rings; ++j) {
            Triangle(mesh, at(j, i), at(j + 1, i), at(j + 1, i + 1));
            Triangle(mesh, at(j, i), at(j + 1, i + 1), at(j, i + 1));
        }
    }
    return mesh;
}

// Returns spans + 1 values, so 4 gives 0, 0.25, 0.5, 0.75, 1. `spans` must be at least 1, as zero
// would divide 0 by 0.
std::vector<float> Fractions(int spans) {
    std::vector<float> out;
    for (int i = 0; i <= spans; ++i)
        out.push_back(static_cast<float>(i) / static_cast<float>(spans));
    return out;
}

Vector3 AtHeight(const SdfFigure& figure, Vector3 point, Vector3 direction, float height) {
    // The figure's distance is close to the true one, so each step gets closer.
    for (int step = 0; step < 32; ++step) {
        // Positive when the point is too close or inside, which moves it outward. For height 0.1
        // and distance 0.3 it is -0.2, a step inward. If 32 steps don't reach the tolerance, the
        // last point is returned as it stands.
        const float off = height - figure.Distance(point);
        if (std::fabs(off) < 1e-3f) break;
        point += direction * off;
    }
    return point;
}

} // namespace models
