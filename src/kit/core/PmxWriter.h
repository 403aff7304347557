// Writes PMX 2.0 models (UTF-16LE text, the smallest index sizes that fit), for the model
// generator and round-trip checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PmxModel.h"

namespace kit::core {

// QDEF weights, flip and impulse morphs do not exist in 2.0: they are written as BDEF4 and left out.
std::vector<uint8_t> WritePmx(const PmxModel& model);
bool WritePmxFile(const std::string& path, const PmxModel& model);

} // namespace kit::core
