// Turns a sculpted figure into a smooth triangle mesh: one vertex per grid cell the surface
// crosses, pulled onto the surface, and two triangles per crossed grid edge.
#pragma once

#include "Mesh.h"
#include "SdfFigure.h"

namespace models {

class SurfaceNets {
public:
    explicit SurfaceNets(float cellSize) : cell_(cellSize) {}
    Mesh Build(const SdfFigure& figure) const;

private:
    float cell_;
};

} // namespace models
