// Meshes made straight from their shapes, for parts thinner than the sculpting grid (glasses,
// goggles, straps, clips): the grid breaks such parts into shards, these stay whole and smooth.
#pragma once

#include <vector>

#include "Mesh.h"
#include "Quaternion.h"
#include "SdfFigure.h"

namespace models {

// One cross-section of a tube: an ellipse about `centre`, `halfThickness` along `outward` and
// `halfWidth` across it (and across the tube's direction).
struct TubeSection {
    Vector3 centre;
    Vector3 outward;
    float halfWidth = 0;
    float halfThickness = 0;
};

class PartMesh {
public:
    // Every vertex and triangle made gets this material, body region and outline width.
    PartMesh(int material, int region, float edge = 1) : material_(material), region_(region), edge_(edge) {}

    // A tube through the sections in order; a closed one joins the last to the first, an open one
    // ends in a short pointed cap at each end.
    Mesh Tube(const std::vector<TubeSection>& sections, bool closed, int sides = 8) const;
    // A round ring about `axis`, its tube `thickness` in radius.
    Mesh Ring(Vector3 centre, Vector3 axis, float radius, float thickness, int segments = 32,
              int sides = 8) const;
    // An ellipsoid with `radii` along its own axes, turned by `turn`.
    Mesh Ellipsoid(Vector3 centre, Vector3 radii, Quaternion turn, int segments = 24, int rings = 12) const;

private:
    int material_, region_;
    float edge_;

    MeshVertex Vertex(Vector3 position, Vector3 normal) const;
    // Adds a triangle facing the way its corners' normals point.
    void Triangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) const;
};

// 0, 1/spans, 2/spans ... 1: the steps along a part.
std::vector<float> Fractions(int spans);

// Moves `point` along `direction` (a unit vector out of the figure), either way, to where it
// stands `height` off the figure's surface.
Vector3 AtHeight(const SdfFigure& figure, Vector3 point, Vector3 direction, float height);

} // namespace models
