// A whole run through start-up, the frame loop and shutdown on the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HiScoreFile.h"
#include "app/World.h"

namespace {

TEST(Application, HeadlessRunEndsAfterItsFramesAndSavesTheHighScore) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zentrova-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "script");
    // A user copy of the high score would win over the data folder's: keep the user's own out of it.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (data / "user").c_str(), 1);
    const std::string oldRoot = CDataFolder::Root();
    const int debugBuild = g_DebugBuild;

    const std::string dataArg = data.string();
    const char* argv[] = {"zentrova", "--headless", "--frames", "30", "--data", dataArg.c_str(), "--debug"};
    CCommandLine options;
    std::string error;
    ASSERT_TRUE(options.Parse(7, argv, &error)) << error;
    EXPECT_EQ(CApplication(options).Run(), 0);

    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(g_DebugBuild, 1);
    EXPECT_EQ(CDataFolder::Root(), dataArg);
    int saved = 0;
    ASSERT_TRUE(CHiScoreFile((data / "script" / "score.dat").string(), "").Read(&saved));
    EXPECT_EQ(saved, 100000);

    g_DebugBuild = debugBuild;
    CDataFolder::SetRoot(oldRoot);
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);
}

TEST(DataFolder, OptionWinsThenTheEnvironment) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zentrova-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "option");
    std::filesystem::create_directories(scratch / "env");
    setenv("ZENTROVA_DATA", (scratch / "env").c_str(), 1);
    EXPECT_EQ(CDataFolder::Locate((scratch / "option").string()), (scratch / "option").string());
    EXPECT_EQ(CDataFolder::Locate((scratch / "missing").string()), (scratch / "env").string());
    unsetenv("ZENTROVA_DATA");
    EXPECT_NE(CDataFolder::Locate(""), (scratch / "env").string());
    std::filesystem::remove_all(scratch);
}

} // namespace
