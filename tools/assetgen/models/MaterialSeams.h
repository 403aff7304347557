// Cuts a sculpted mesh's triangles along the borders between its materials, so colour changes
// follow the figure's smooth material borders instead of the stair steps of the meshing grid.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Mesh.h"
#include "SdfFigure.h"

namespace models {

class MaterialSeams {
public:
    explicit MaterialSeams(const SdfFigure& figure) : figure_(figure) {}
    // Every triangle whose corners lie on different materials becomes pieces of one material each.
    void Cut(Mesh& mesh) const;

private:
    const SdfFigure& figure_;

    using EdgeKey = std::pair<uint32_t, uint32_t>;
    uint32_t BorderVertex(Mesh& mesh, std::map<EdgeKey, uint32_t>& borders, uint32_t a, uint32_t b) const;
    uint32_t AddBlend(Mesh& mesh, const MeshVertex& a, const MeshVertex& b, float t) const;
};

} // namespace models
