// Helpers of the real-window tests: running the test card, reading its screenshot and probing
// pixels with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/ImageTable.h"

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A fresh file name in the temporary folder; the file is removed when this goes away.
class TempFile {
public:
    explicit TempFile(const std::string& suffix) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("kit-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++) + suffix))
                    .string();
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, collecting its standard output.
inline CommandResult Run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class Picture {
public:
    bool Load(const std::string& path) { return kit::core::DecodePngFile(path, image_); }
    int Width() const { return image_.w; }
    int Height() const { return image_.h; }
    Rgb At(int x, int y) const {
        const uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * image_.w + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

private:
    kit::core::Texture image_;
};

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

} // namespace e2e
