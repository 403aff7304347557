// The main of every test binary: each test process gets a scratch folder of its own behind
// testing::TempDir() and the temporary directory, so tests that ctest runs side by side never
// write the same file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

int main(int argc, char** argv) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zentrova-test-XXXXXX").string();
    const char* scratch = mkdtemp(pattern.data());
    if (scratch != nullptr) {
        setenv("TEST_TMPDIR", scratch, 1);
        setenv("TMPDIR", scratch, 1);
    }
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (scratch != nullptr) std::filesystem::remove_all(scratch, error);
    return result;
}
