// Fewer triangles for a small figure. A software renderer pays for every triangle it sets up, and
// a model of nine thousand drawn a hundred pixels tall has many that cover no pixel of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ModelDraw.h"

namespace kit::core {

// How far the reduced surface may stray, as a share of the model's largest extent: half a pixel
// of a figure a hundred pixels tall.
constexpr float kReductionTolerance = 0.005f;

// `triangles` (three indices each into `vertices`, posed at rest) with edges collapsed as long as
// the surface stays within the tolerance. Open edges stay where they are, so a piece laid over
// another (a collar, a badge) keeps its outline. Anything that isn't whole triangles is returned
// as it came.
std::vector<uint32_t> ReducedTriangles(const std::vector<uint32_t>& triangles,
                                       const std::vector<ModelVertex>& vertices);

} // namespace kit::core
