// Feeds arbitrary bytes to the practice bests reader as the file's contents: it reads a table or
// says what is wrong, and a better score kept afterwards leaves every other best as it was read.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "app/PracticeBests.h"

namespace {

std::string g_path;

// tmpfs where there is one, so the fsync of each atomic write costs nothing.
std::string ScratchFolder() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string folder = std::string(base) + "/zentrova-fuzz-practice-XXXXXX";
        if (mkdtemp(folder.data()) != nullptr) {
            return folder;
        }
    }
    return std::string();
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(g_path).parent_path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = ScratchFolder();
    if (folder.empty()) {
        return -1;
    }
    g_path = folder + "/practice.dat";
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    const CPracticeBests bests(g_path, "");
    std::string problem;
    std::map<int, int> table = bests.Read(&problem);
    if (!problem.empty() && (!table.empty() || problem.find('\n') != std::string::npos)) {
        std::abort();
    }
    if (!problem.empty()) {
        return 0;
    }
    int clock = 0;
    int better = 1;
    if (!table.empty()) {
        clock = table.begin()->first;
        if (table.begin()->second == INT_MAX) {
            return 0; // nothing beats it
        }
        better = table.begin()->second + 1;
    }
    std::string error;
    if (!bests.Keep(clock, better, &problem, &error)) {
        std::abort();
    }
    table[clock] = better;
    if (bests.Read(&problem) != table || !problem.empty()) {
        std::abort();
    }
    return 0;
}
