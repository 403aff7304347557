// A world brought back to its start in place plays as a new one does: after a game that left it
// deep in play (a mid-boss beaten, music on, the heroine's model posed), the same keys give the same
// trace, frame for frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/Autopilot.h"
#include "app/TraceWriter.h"
#include "app/WorldHash.h"
#include "app/WorldStart.h"
#include "flow/Title.h"

namespace {

class WorldStartTest : public GameFixture {
protected:
    // Plays `keys` from the world's first frame, one trace line a frame into `name`; the lines.
    std::vector<std::string> Play(const std::vector<uint32_t>& keys, const std::string& name) {
        const std::string path = (Scratch() / name).string();
        {
            CTraceWriter trace;
            EXPECT_TRUE(trace.Open(path));
            for (size_t i = 0; i < keys.size(); ++i) {
                kit::SetOverrideKeys(keys[i]);
                Frame();
                trace.Write(static_cast<int>(i) + 1, World(), kit::PreviousFrameLog().sounds);
            }
        }
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(WorldStartTest, AWorldBroughtBackPlaysAsANewOneDoes) {
    new CTitle();
    CWorldStart start;
    start.Keep(World());
    constexpr int kFrames = 12000; // past the first mid-boss, in the waves after it
    CAutopilot autopilot(1);
    std::vector<uint32_t> keys;
    const std::string firstTracePath = (Scratch() / "first.jsonl").string();
    {
        CTraceWriter trace;
        ASSERT_TRUE(trace.Open(firstTracePath));
        for (int frame = 1; frame <= kFrames; ++frame) {
            keys.push_back(autopilot.Keys(World()));
            kit::SetOverrideKeys(keys.back());
            Frame();
            trace.Write(frame, World(), kit::PreviousFrameLog().sounds);
        }
    }
    ASSERT_NE(World().pPlayer, nullptr) << "the game is still on";
    const uint64_t endHash = WorldHash(World());

    start.BringBack(World());
    const std::vector<std::string> again = Play(keys, "again.jsonl");
    std::ifstream in(firstTracePath);
    std::vector<std::string> first;
    for (std::string line; std::getline(in, line);)
        first.push_back(line);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(again[i], first[i]) << "frame " << i + 1;
    EXPECT_EQ(WorldHash(World()), endHash);
}

} // namespace
