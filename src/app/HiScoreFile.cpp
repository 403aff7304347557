// Reading and atomically replacing the high-score file.
#include "app/HiScoreFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "app/DataFolder.h"

namespace {

bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return home && home[0] != '\0' ? std::string(home) + "/.local/share" : std::string();
}

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

CHiScoreFile::CHiScoreFile(std::string primaryPath, std::string fallbackPath)
    : primaryPath_(std::move(primaryPath)), fallbackPath_(std::move(fallbackPath)) {}

CHiScoreFile CHiScoreFile::InDataFolder() {
    const std::string userFolder = UserDataFolder();
    return CHiScoreFile(CDataFolder::Path("script/score.dat"),
                        userFolder.empty() ? std::string() : userFolder + "/zentrova/score.dat");
}

std::string CHiScoreFile::TemporaryPath(const std::string& path) {
    return path + ".tmp";
}

const std::string& CHiScoreFile::ActivePath() const {
    return Exists(fallbackPath_) ? fallbackPath_ : primaryPath_;
}

bool CHiScoreFile::Read(int* value) const {
    const std::string& path = ActivePath();
    if (path.empty()) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    unsigned char bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
        const uint32_t raw = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                             uint32_t(bytes[3]) << 24;
        *value = static_cast<int32_t>(raw);
    }
    std::fclose(file);
    return true;
}

bool CHiScoreFile::Write(int value) const {
    if (Exists(fallbackPath_)) {
        return WriteAtomically(fallbackPath_, value);
    }
    if (!primaryPath_.empty() && WriteAtomically(primaryPath_, value)) {
        return true;
    }
    if (fallbackPath_.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(fallbackPath_).parent_path(), error);
    return WriteAtomically(fallbackPath_, value);
}

bool CHiScoreFile::WriteAtomically(const std::string& path, int value) {
    const std::string temporary = TemporaryPath(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const uint32_t raw = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(raw), static_cast<unsigned char>(raw >> 8),
                                    static_cast<unsigned char>(raw >> 16),
                                    static_cast<unsigned char>(raw >> 24)};
    const bool written = WriteAll(fd, bytes, sizeof bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
