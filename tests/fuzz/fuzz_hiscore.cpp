// Feeds arbitrary bytes to the high-score reader as the file's contents: a file of four bytes or
// more gives its first four as a little-endian int, a shorter one leaves the value untouched, and
// raising the record to whatever was read leaves it reading the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/HiScoreFile.h"

namespace {

std::string g_path;

// tmpfs where there is one, so the fsync of each atomic write costs nothing.
std::string ScratchFolder() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string folder = std::string(base) + "/zentrova-fuzz-hiscore-XXXXXX";
        if (mkdtemp(folder.data()) != nullptr) {
            return folder;
        }
    }
    return std::string();
}

void RemoveScratch() {
    std::remove(g_path.c_str());
    rmdir(g_path.substr(0, g_path.rfind('/')).c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = ScratchFolder();
    if (folder.empty()) {
        return -1;
    }
    g_path = folder + "/score.dat";
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    const CHiScoreFile scores(g_path, "");
    constexpr int kUntouched = 0x5a5a5a5a;
    int value = kUntouched;
    if (!scores.Read(&value)) {
        std::abort();
    }
    int expected = kUntouched;
    if (size >= 4) {
        expected = static_cast<int32_t>(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                        uint32_t(data[3]) << 24);
    }
    int again = ~value;
    if (value != expected || !scores.Raise(value) || !scores.Read(&again) || again != value) {
        std::abort();
    }
    return 0;
}
