// Replacing a file atomically: the bytes go to a temporary file beside it, are flushed to the
// disk, and the temporary file is renamed over the old one, so a run dying mid-write leaves the
// old file whole.
#pragma once

#include <string>

class CAtomicFile {
public:
    static std::string TemporaryPath(const std::string& path);
    // False (and no temporary file left behind) when the folder can't be written.
    static bool Write(const std::string& path, const std::string& bytes);
};
