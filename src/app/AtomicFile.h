// Replacing a file atomically: the bytes go to a temporary file beside it, are flushed to the
// disk, and the temporary file is renamed over the old one, and the folder is flushed so the
// rename lasts too. A run dying at any moment leaves the old file or the new one, whole.
#pragma once

#include <string>

class CAtomicFile {
public:
    static std::string TemporaryPath(const std::string& path);
    // False (and no temporary file left behind) when the file can't be written whole: the folder
    // can't be written, the disk is full, the file may not grow. *error, when given, then says
    // "PATH: cannot be written (why)".
    static bool Write(const std::string& path, const std::string& bytes, std::string* error = nullptr);
};
