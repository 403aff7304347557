// The opening CEO's performance: his phases by time, the hops that jump the clock forward, and his
// exit past x = 500.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "player/PlayerCEOOP.h"

namespace {

class PlayerCEOOPTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        World().ScrollSpeed = 0.0f;
        ceo_ = new CPlayerCEOOP({390.0f, 280.0f, 430.0f});
    }
    // Moves until his clock reaches `time`; returns the frames taken.
    int RunUntil(float time) {
        int frames = 0;
        while (ceo_->fTime < time) {
            EXPECT_EQ(ceo_->Move(), 1);
            ++frames;
        }
        return frames;
    }
    CPlayerCEOOP* ceo_ = nullptr;
};

TEST_F(PlayerCEOOPTest, HopsForwardThenBackThenTurnsAndJumpsHisClock) {
    const struct {
        float until;
        float walkSpeed;
        int turned;
    } phases[] = {
        {4.99f, 25.0f, 0},  // standing
        {10.0f, -25.0f, 0}, // four hops forward end early at 10 s
        {16.0f, 0.0f, 0},   // six hops back, facing away, end at 16 s
        {20.0f, 0.0f, 0},   // six turns on the spot
        {30.0f, 0.0f, 0},   // the turn to the front, five high hops
    };
    for (const auto& p : phases) {
        SCOPED_TRACE(p.until);
        RunUntil(p.until);
        EXPECT_EQ(ceo_->fWalkSpeed, p.walkSpeed);
        EXPECT_EQ(ceo_->Turned, p.turned);
        EXPECT_GE(ceo_->fPos.y, 280.0f);
    }
}

TEST_F(PlayerCEOOPTest, AHopWithBounce50LastsAboutTwentyFrames) {
    RunUntil(5.0f);
    int landings = ceo_->iCount;
    int lastLanding = 0;
    for (int frame = 1; frame < 200 && ceo_->fTime < 10.0f; ++frame) {
        ceo_->Move();
        if (ceo_->iCount != landings) {
            landings = ceo_->iCount;
            if (lastLanding > 1) {
                EXPECT_NEAR(frame - lastLanding, 21, 1);
            }
            lastLanding = frame;
        }
    }
    EXPECT_GE(ceo_->fTime, 10.0f);
}

TEST_F(PlayerCEOOPTest, ExitsTiltedToTheRightAndRemovesHimselfPastX500) {
    RunUntil(30.0f);
    int frames = 0;
    while (ceo_->Move() == 1) {
        ASSERT_LT(++frames, 600);
    }
    EXPECT_GT(ceo_->fPos.x, 500.0f);
    EXPECT_EQ(ceo_->fTilt, -20.0f);
    EXPECT_EQ(ceo_->fExitSpeed, 200.0f);
    EXPECT_GT(ceo_->fPos.y, 280.0f);
}

} // namespace
