// Runs a fuzz target once over every file of the folders it is given, without libFuzzer: the
// ordinary and sanitizer builds make each target into such a program, so a target that no longer
// builds, or a seed that crashes a parser, fails there and not only in the clang fuzz build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// ctest's mark for a test that had nothing to run.
constexpr int kSkipped = 77;

std::vector<std::filesystem::path> SeedFiles(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        if (error) std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[i], error.message().c_str());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s: no seed folder was found for this target; nothing to run\n", argv[0]);
        return kSkipped;
    }
    if (LLVMFuzzerInitialize != nullptr && LLVMFuzzerInitialize(&argc, &argv) != 0) {
        std::fprintf(stderr, "%s: the target could not set itself up\n", argv[0]);
        return 1;
    }
    const std::vector<std::filesystem::path> files = SeedFiles(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "%s: no seed files in the folders given; nothing to run\n", argv[0]);
        return kSkipped;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu seeds run\n", files.size());
    return 0;
}
