// The take-off copy of the heroine: launch pose, then flight; its scroll, speed, exhaust and exit.
#include <cmath>
#include <vector>

#include "GameFixture.h"
#include "player/PlayerEntry.h"

namespace {

constexpr float kDt = 0.0168f;

struct EntryFrame {
    int motion;
    float x, y, velX;
    float scroll;
    int exhaust;
};

class PlayerEntryTest : public GameFixture {
protected:
    // Every frame of the take-off until it removes itself.
    std::vector<EntryFrame> Run() {
        auto* entry = new CPlayerEntry();
        std::vector<EntryFrame> frames;
        while (World().pPlayerList->Count() > 0 && frames.size() < 2000) {
            const EntryFrame f = {entry->Motion,  entry->fPos.x,       entry->fPos.y,
                                  entry->fVel[0], World().ScrollSpeed, World().pPlayerEffectList->Count()};
            Frame();
            frames.push_back(f);
        }
        return frames;
    }

    void FramesUntilFlight(const CPlayerEntry& entry) {
        while (entry.Motion == 10) {
            Frame();
        }
    }
};

TEST_F(PlayerEntryTest, LaunchPoseLurchesThenTheFlightSpeedsOff) {
    World().ScrollSpeed = 0.0f;
    const std::vector<EntryFrame> frames = Run();
    ASSERT_LT(frames.size(), 2000u);
    EXPECT_FLOAT_EQ(frames[0].x, 325.0f);
    EXPECT_FLOAT_EQ(frames[0].y, 338.0f);
    // The lurch: forward and down at 170 and 60 units per second, dying away.
    const auto entry = frames[1];
    EXPECT_NEAR(entry.x, 325.0f + 170.0f * kDt, 1e-3f);
    EXPECT_NEAR(entry.y, 338.0f - 60.0f * kDt, 1e-3f);
    size_t flightStart = 0;
    while (frames[flightStart].motion == 10) {
        EXPECT_EQ(frames[flightStart].exhaust, 0) << flightStart;
        ++flightStart;
    }
    ASSERT_LT(flightStart, frames.size());
    for (size_t i = flightStart; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].motion, 5);
    }
    // In the pose's last part it pulls back and the scroll starts, five a frame, down to -80.
    EXPECT_FLOAT_EQ(frames[flightStart].scroll, -80.0f);
    EXPECT_FLOAT_EQ(frames[flightStart - 1].velX, -80.0f);
    // Flight: four a frame from the lurch's last trace up to 200, reached 50 frames in; the scroll
    // goes on to -100.
    EXPECT_NEAR(frames[flightStart + 1].velX - frames[flightStart].velX, 4.0f, 1e-4f);
    EXPECT_LT(frames[flightStart + 49].velX, 200.0f);
    EXPECT_FLOAT_EQ(frames[flightStart + 51].velX, 200.0f);
    EXPECT_FLOAT_EQ(World().ScrollSpeed, -100.0f);
    EXPECT_GT(frames.back().x, 500.0f - 200.0f * kDt);
    EXPECT_LE(frames.back().x, 500.0f);
}

TEST_F(PlayerEntryTest, FlightTrailsThreeExhaustParticlesEveryOtherFrame) {
    auto* entry = new CPlayerEntry();
    FramesUntilFlight(*entry);
    std::vector<int> born;
    int before = World().pPlayerEffectList->Count();
    for (int i = 0; i < 6; ++i) {
        Frame();
        born.push_back(World().pPlayerEffectList->Count() - before);
        before = World().pPlayerEffectList->Count();
    }
    // The timer starts with the flight and must pass 0.02 s; particles outlive these frames.
    EXPECT_EQ(born, (std::vector<int>{0, 0, 3, 0, 3, 0}));
}

// Without a model the launch pose has no length: the copy still takes off and leaves.
TEST_F(PlayerEntryTest, TakesOffWithoutAModel) {
    World().hModelOru = -1;
    const std::vector<EntryFrame> frames = Run();
    EXPECT_LT(frames.size(), 200u);
    EXPECT_EQ(frames.back().motion, 5);
}

} // namespace
