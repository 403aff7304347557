// Saving a file whole, and merging into it: what the merger is shown, that declining leaves the file
// itself untouched, that a file which can't be read is never written over blind (and a pipe never
// waited on), and that a save clears the temporary files killed saves left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AtomicFile.h"

namespace {

// Each test starts with an empty folder of its own and a path in it where nothing exists yet, so
// the first access to the path meets the missing-file case.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("zentrova-atomic-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "top.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Binary mode keeps the bytes exact. A missing file gives an empty string, just as an empty
    // file does, so this alone cannot prove that a file exists.
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(AtomicFileTest, TheMergerSeesTheFileAsItIsNow) {
    std::string seen;
    const auto append = [&seen](const std::optional<std::string>& current) -> std::optional<std::string> {
        // The added quotes keep an empty file, seen as a pair of quotes, apart from a missing one,
        // seen as "no file".
        seen = current ? "\"" + *current + "\"" : "no file";
        return current.value_or("") + "x";
    };
    ASSERT_TRUE(CAtomicFile::Merge(path_, append));
    EXPECT_EQ(seen, "no file");
    // This replaces the "x" left by the first merge, so the second merger must be shown "abc" and
    // the file must end as "abcx".
    ASSERT_TRUE(CAtomicFile::Write(path_, "abc"));
    ASSERT_TRUE(CAtomicFile::Merge(path_, append));
    EXPECT_EQ(seen, "\"abc\"");
    EXPECT_EQ(Contents(), "abcx");
}

TEST_F(AtomicFileTest, DecliningLeavesTheFileItself) {
    ASSERT_TRUE(CAtomicFile::Write(path_, "kept"));
    struct stat before {};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    // Declining counts as success: Merge returns true although nothing is written.
    EXPECT_TRUE(CAtomicFile::Merge(path_, [](const std::optional<std::string>&) { return std::nullopt; }));
    struct stat after {};
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    // A rewrite with the same bytes would pass the contents check; an unchanged inode number shows
    // that the file was not swapped for a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Contents(), "kept");
}

TEST_F(AtomicFileTest, WhatCannotBeReadIsNotWrittenOver) {
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        std::string why;
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directories(path); },
         "Is a directory"},
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "Invalid argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder from the first case must go, or mkfifo would fail because the name is taken.
        std::filesystem::remove_all(path_);
        c.make(path_);
        bool asked = false;
        std::string error;
        EXPECT_FALSE(CAtomicFile::Merge(
            path_,
            [&asked](const std::optional<std::string>&) {
                asked = true;
                // This text would end up in the file if the merger were asked in spite of the
                // failed read.
                return std::optional<std::string>("lost");
            },
            &error));
        EXPECT_FALSE(asked);
        EXPECT_EQ(error, path_ + ": cannot be read (" + c.why + ")");
        EXPECT_FALSE(std::filesystem::is_regular_file(path_));
    }
}

TEST_F(AtomicFileTest, ASaveClearsWhatKilledSavesLeftAndNothingElse) {
    const std::string prefix = CAtomicFile::TemporaryPrefix(path_);
    for (const std::string& name : {prefix + "a1B2c3", prefix + "Zz9Yy8"}) {
        std::ofstream(name) << "half";
    }
    // Leftovers are recognised by the exact prefix and six letters or digits after it. These near
    // misses have five characters, seven, a hyphen among the six, no such suffix, or another
    // file's name in front, and all must survive.
    const std::string others[] = {prefix + "short", prefix + "a1B2c3d", prefix + "a1-2c3", path_ + ".tmp",
                                  (folder_ / "other.dat.tmp-a1B2c3").string()};
    for (const std::string& name : others) {
        std::ofstream(name) << "not ours";
    }
    ASSERT_TRUE(CAtomicFile::Write(path_, "whole"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "Zz9Yy8"));
    for (const std::string& name : others) {
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
    EXPECT_EQ(Contents(), "whole");
}

TEST_F(AtomicFileTest, AFolderThatIsNotThereIsAOneLineFailure) {
    std::string error;
    // The save does not create the missing parent folder; it fails and names the full target path
    // with the system's reason.
    EXPECT_FALSE(CAtomicFile::Write((folder_ / "gone" / "top.dat").string(), "x", &error));
    EXPECT_EQ(error,
              (folder_ / "gone" / "top.dat").string() + ": cannot be written (No such file or directory)");
}

} // namespace
