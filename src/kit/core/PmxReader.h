// Reads PMX 2.0 and 2.1 models. Every count is checked against the bytes left before anything is
// allocated and every index against its table; 2.1 soft bodies are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/PmxModel.h"

namespace kit::core {

// False (with a one-line reason in `error` when given) on anything malformed.
bool ReadPmx(const uint8_t* data, size_t size, PmxModel& out, std::string* error = nullptr);
bool ReadPmxFile(const std::string& path, PmxModel& out, std::string* error = nullptr);

} // namespace kit::core
