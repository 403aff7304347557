// Reading and atomically replacing the high-score file.
#include "app/HiScoreFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/AtomicFile.h"
#include "app/DataFolder.h"
#include "app/UserFolders.h"

namespace {

bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

CHiScoreFile::CHiScoreFile(std::string primaryPath, std::string fallbackPath)
    : primaryPath_(std::move(primaryPath)), fallbackPath_(std::move(fallbackPath)) {}

CHiScoreFile CHiScoreFile::InDataFolder() {
    const std::string userFolder = CUserFolders::Data();
    return CHiScoreFile(CDataFolder::Path("script/score.dat"),
                        userFolder.empty() ? std::string() : userFolder + "/score.dat");
}

std::string CHiScoreFile::TemporaryPath(const std::string& path) {
    return CAtomicFile::TemporaryPath(path);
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

// When both places fail, the data folder's reason is the one given: that is where the player
// looks for the file.
bool CHiScoreFile::Write(int value, std::string* error) const {
    if (Exists(fallbackPath_)) {
        return WriteAtomically(fallbackPath_, value, error);
    }
    if (primaryPath_.empty() && fallbackPath_.empty()) {
        if (error != nullptr) {
            *error = "there is no place for it";
        }
        return false;
    }
    if (!primaryPath_.empty() && WriteAtomically(primaryPath_, value, error)) {
        return true;
    }
    if (fallbackPath_.empty()) {
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(fallbackPath_).parent_path(), made);
    return WriteAtomically(fallbackPath_, value, primaryPath_.empty() ? error : nullptr);
}

bool CHiScoreFile::WriteAtomically(const std::string& path, int value, std::string* error) {
    const uint32_t raw = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(raw), static_cast<char>(raw >> 8), static_cast<char>(raw >> 16),
                           static_cast<char>(raw >> 24)};
    return CAtomicFile::Write(path, std::string(bytes, sizeof bytes), error);
}
