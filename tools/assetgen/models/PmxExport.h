// Turns a generated model into the PMX file's data: vertices with their weights, triangles in
// material order, toon materials with outlines, bones with leg IK and a display frame.
#pragma once

#include "ModelSheet.h"
#include "core/PmxModel.h"

namespace models {

class PmxExport {
public:
    // `toonTexture`: the toon ramp picture beside the model that every material shares.
    static kit::core::PmxModel Convert(ModelSheet sheet, const std::string& toonTexture);
};

} // namespace models
