// Writes VMD motions ("Vocaloid Motion Data 0002", Shift_JIS names), for the motion generator and
// round-trip checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/VmdMotion.h"

namespace kit::core {

// Names longer than their field are cut at a whole character.
std::vector<uint8_t> WriteVmd(const VmdMotion& motion);
bool WriteVmdFile(const std::string& path, const VmdMotion& motion);

} // namespace kit::core
