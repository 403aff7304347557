// Reads VMD motions ("Vocaloid Motion Data 0002" and the older "Vocaloid Motion Data file"): bone,
// morph, camera, light, shadow and property keys. A file may end after any whole section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/VmdMotion.h"

namespace kit::core {

bool ReadVmd(const uint8_t* data, size_t size, VmdMotion& out, std::string* error = nullptr);
bool ReadVmdFile(const std::string& path, VmdMotion& out, std::string* error = nullptr);

} // namespace kit::core
