// Reading the high score, and raising it through a merge of the file as it is at the moment of saving.
#include "app/HiScoreFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "app/AtomicFile.h"

namespace {

// The value of a file's first four bytes; nullopt when it has fewer.
std::optional<int> ValueOf(const std::string& bytes) {
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended over
    // the higher ones. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    const auto byte = [&bytes](int i) { return uint32_t(static_cast<unsigned char>(bytes[i])); };
    return static_cast<int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

// The inverse of ValueOf: shifting puts the low byte first whatever the machine's own byte order,
// so 10000 becomes 10 27 00 00 (hex).
std::string BytesOf(int value) {
    const uint32_t raw = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(raw), static_cast<char>(raw >> 8), static_cast<char>(raw >> 16),
                           static_cast<char>(raw >> 24)};
    return std::string(bytes, sizeof bytes);
}

// False when the file can't be opened; nullopt in *value when it is shorter than a score.
bool ReadFile(const std::string& path, std::optional<int>* value) {
    std::error_code error;
    // On Linux a folder can be opened for reading like a file, and would then pass for a score
    // file that is too short.
    if (path.empty() || std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    char bytes[4];
    file.read(bytes, sizeof bytes);
    *value = ValueOf(std::string(bytes, static_cast<size_t>(file.gcount())));
    return true;
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

CHiScoreFile::CHiScoreFile(std::string primaryPath, std::string fallbackPath)
    : places_(std::move(primaryPath), std::move(fallbackPath)) {}

CHiScoreFile CHiScoreFile::InDataFolder() {
    const CRecordPlaces places = CRecordPlaces::InDataFolder("score.dat");
    return CHiScoreFile(places.Primary(), places.Fallback());
}

std::string CHiScoreFile::ActivePath() const {
    return places_.ActivePath();
}

// The result says whether a file was opened, not whether *value was set, so the caller gives
// *value a starting value first.
bool CHiScoreFile::Read(int* value) const {
    const std::string& primaryPath = places_.Primary();
    const std::string& fallbackPath = places_.Fallback();
    std::optional<int> primary, fallback;
    const bool primaryRead = ReadFile(primaryPath, &primary);
    if (places_.PrimaryWritable()) {
        if (primaryRead && primary) {
            *value = *primary;
        }
        return primaryRead;
    }
    const bool fallbackRead = ReadFile(fallbackPath, &fallback);
    // INT32_MIN stands in for a missing score because no real one is lower; a 0 there would beat a
    // negative record.
    if (primary || fallback) {
        *value = std::max(primary.value_or(INT32_MIN), fallback.value_or(INT32_MIN));
    }
    return primaryRead || fallbackRead;
}

// Kept in the per-user copy, the record also counts what the read-only data folder holds, so the
// copy alone always says the whole record. When neither place takes it, both are named.
bool CHiScoreFile::Raise(int value, std::string* error, int* held) const {
    const std::string& primaryPath = places_.Primary();
    const std::string& fallbackPath = places_.Fallback();
    // 0 when the data folder can be written, else an errno, which strerror turns into words below.
    const int unwritable = places_.PrimaryUnwritable();
    if (unwritable == 0) {
        return RaiseIn(primaryPath, value, error, held);
    }
    std::string why = "there is no per-user folder for it (neither XDG_DATA_HOME nor HOME is set)";
    if (!fallbackPath.empty()) {
        std::optional<int> primary;
        // With 9000 in the data folder and a value of 7000, the per-user copy is raised to 9000.
        if (ReadFile(primaryPath, &primary) && primary) {
            value = std::max(value, *primary);
        }
        // A failure here doesn't stop the save from being tried; it only replaces the reason when
        // that save fails too, being the earlier cause.
        std::error_code made;
        std::filesystem::create_directories(FolderOf(fallbackPath), made);
        if (RaiseIn(fallbackPath, value, &why, held)) {
            return true;
        }
        if (made) {
            why = fallbackPath + ": cannot be written (" + made.message() + ")";
        }
    }
    if (error != nullptr) {
        // With both paths known the message reads "A: cannot be written (...), nor B: ...";
        // without a per-user path, ", and there is no per-user folder ..." follows instead.
        const std::string unwritten = primaryPath + ": cannot be written (" + std::strerror(unwritable) + ")";
        *error = primaryPath.empty() ? (fallbackPath.empty() ? "there is no place for it" : why)
                                     : unwritten + (fallbackPath.empty() ? ", and " : ", nor ") + why;
    }
    return false;
}

bool CHiScoreFile::RaiseIn(const std::string& path, int target, std::string* error, int* held) {
    // The merge lambda changes this by reference: with a target of 5000 and 8000 on disk, kept
    // becomes 8000 and no new contents are returned.
    int kept = target;
    const auto merge = [target,
                        &kept](const std::optional<std::string>& current) -> std::optional<std::string> {
        // Absent contents or fewer than four bytes count as no record, so the target is written
        // whatever its value.
        const std::optional<int> onDisk = current ? ValueOf(*current) : std::nullopt;
        if (onDisk && *onDisk >= target) {
            kept = *onDisk;
            return std::nullopt;
        }
        return BytesOf(target);
    };
    if (!CAtomicFile::Merge(path, merge, error)) {
        return false;
    }
    // Reached only after a successful merge; on failure *held keeps what it had.
    if (held != nullptr) {
        *held = kept;
    }
    return true;
}
