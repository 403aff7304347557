// A whole run through start-up, the frame loop and shutdown on the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HiScoreFile.h"
#include "app/Quote.h"
#include "app/World.h"

namespace {

// The run is driven through a real argument list and judged by what it leaves behind: the globals,
// the data root and the score file. The data folder holds just an empty script folder, with no
// score.dat, so the 100000 read at the end was written by this run.
TEST(Application, HeadlessRunEndsAfterItsFramesAndSavesTheHighScore) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zentrova-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "script");
    // A user copy of the high score would win over the data folder's: keep the user's own out of it.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate what getenv returned. The old pointer is
    // afterwards tested for null, never read through.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (data / "user").c_str(), 1);
    // The root and the debug flag are process-wide and the run changes both, so they are kept here
    // and put back for later tests.
    const std::string oldRoot = CDataFolder::Root();
    const int debugBuild = g_DebugBuild;

    // argv holds a pointer into this string, so it has to outlive the Parse call.
    const std::string dataArg = data.string();
    const char* argv[] = {"zentrova", "--headless", "--frames", "30", "--data", dataArg.c_str(), "--debug"};
    CCommandLine options;
    std::string error;
    ASSERT_TRUE(options.Parse(7, argv, &error)) << error;
    // The application is a temporary, destroyed at the end of this statement, so the checks below
    // see the state after shutdown.
    EXPECT_EQ(CApplication(options).Run(), 0);

    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(g_DebugBuild, 1);
    EXPECT_EQ(CDataFolder::Root(), dataArg);
    int saved = 0;
    ASSERT_TRUE(CHiScoreFile((data / "script" / "score.dat").string(), "").Read(&saved));
    EXPECT_EQ(saved, 100000);

    g_DebugBuild = debugBuild;
    CDataFolder::SetRoot(oldRoot);
    // Unset and set-but-empty both give an empty copy; the null test tells them apart, so an unset
    // variable is removed again.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);
}

// A folder named with --data is the one played from, there or not: a missing one is refused rather
// than quietly swapped for the built-in data.
TEST(DataFolder, OptionWinsThenTheEnvironment) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zentrova-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "option");
    std::filesystem::create_directories(scratch / "env");
    // The variable names a folder that exists, so the next two checks show the option winning over
    // a usable alternative, even when the option's folder is missing.
    setenv("ZENTROVA_DATA", (scratch / "env").c_str(), 1);
    EXPECT_EQ(CDataFolder::Locate((scratch / "option").string()), (scratch / "option").string());
    EXPECT_EQ(CDataFolder::Locate((scratch / "missing").string()), (scratch / "missing").string());
    EXPECT_EQ(CDataFolder::Locate(""), (scratch / "env").string());
    unsetenv("ZENTROVA_DATA");
    // What is chosen without option or variable depends on the machine, so this checks just that
    // the earlier value is not remembered.
    EXPECT_NE(CDataFolder::Locate(""), (scratch / "env").string());
    std::filesystem::remove_all(scratch);
}

TEST(DataFolder, OneLineSaysWhyAFolderCannotBePlayedFrom) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zentrova-unplayable-" + std::to_string(::getpid()));
    const std::string root = scratch.string();
    std::filesystem::create_directories(scratch / "empty");
    std::filesystem::create_directories(scratch / "stage-only" / "script");
    std::filesystem::create_directories(scratch / "pictures-as-files");
    std::ofstream((scratch / "pictures-as-files" / "graph").string()) << "not a folder";
    std::ofstream((scratch / "file").string()) << "not a folder";
    // An empty line means the folder can be played from. The flag says whether the folder came
    // from --data: a missing folder is reported as "no such folder" when named and as "no game
    // data" when not, while an empty one reads the same even when named.
    const struct {
        std::string folder;
        bool named;
        std::string line;
    } cases[] = {
        {ZENTROVA_DATA_DIR, true, ""},
        {root + "/stage-only", true, ""},
        {root + "/missing", true, "--data " + CQuote::Path(root + "/missing") + ": no such folder"},
        {root + "/file", true, "--data " + CQuote::Path(root + "/file") + ": not a folder"},
        {root + "/missing", false, "no game data in " + CQuote::Path(root + "/missing")},
        {root + "/empty", true, "no game data in " + CQuote::Path(root + "/empty")},
        {root + "/pictures-as-files", false, "no game data in " + CQuote::Path(root + "/pictures-as-files")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(CDataFolder::Unplayable(c.folder, c.named), c.line);
    }
    std::filesystem::remove_all(scratch);
}

} // namespace
