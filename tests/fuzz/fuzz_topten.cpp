// Feeds arbitrary bytes to the top ten's reader as the file's contents: it reads a table in order
// or says in one line what is wrong, and a game entered afterwards goes in at its place with every
// other game kept as it was read.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/TopTenFile.h"

namespace {

std::string g_path;

// tmpfs where there is one, so the fsync of each atomic write costs nothing.
std::string ScratchFolder() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string folder = std::string(base) + "/zentrova-fuzz-topten-XXXXXX";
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
    g_path = folder + "/topten.dat";
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    const CTopTenFile table(g_path, "");
    std::string problem;
    std::vector<CTopTenRow> rows = table.Read(&problem);
    if (!problem.empty() && (!rows.empty() || problem.find('\n') != std::string::npos)) {
        std::abort();
    }
    if (!problem.empty()) {
        return 0;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].Score < rows[i].Score) {
            std::abort();
        }
    }
    const int score = rows.empty() ? 0 : rows.front().Score / 2;
    const CTopTenRow game = {score, "2030-01-01T00:00:00", "boss", 1, "fuzz.rep"};
    const int expected = CTopTenFile::PlaceFor(rows, score);
    int place = -1;
    std::string error;
    if (!table.Enter(game, &place, &problem, &error) || place != expected) {
        std::abort();
    }
    if (place != 0) {
        rows.insert(rows.begin() + (place - 1), game);
        if (rows.size() > CTopTenFile::kRows) {
            rows.resize(CTopTenFile::kRows);
        }
    }
    if (table.Read(&problem) != rows || !problem.empty()) {
        std::abort();
    }
    return 0;
}
