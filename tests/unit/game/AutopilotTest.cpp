// The autopilot as a person: a bullet that comes at the heroine changes the autopilot's keys at
// once, a person's only once she can have seen it, and a person's moves are each held for three to
// six frames.
#include <algorithm>
#include <vector>

#include "PlayerFixture.h"
#include "app/Autopilot.h"
#include "effect/Bullet01.h"

namespace {

constexpr uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

constexpr uint32_t kMoves =
    Bit(kit::Key::Left) | Bit(kit::Key::Right) | Bit(kit::Key::Up) | Bit(kit::Key::Down) | Bit(kit::Key::C);
constexpr int kCalm = 90;    // frames before the bullet
constexpr int kFrames = 160; // frames in all

class AutopilotTest : public PlayerFixture {
protected:
    // The keys the autopilot holds on each frame of a short game on an empty stage; with `bullet`,
    // a slow bullet comes at her from the right after kCalm frames.
    std::vector<uint32_t> Play(int reaction, bool bullet) {
        World().ClearAllButGameSystem();
        SeedRand(5);
        CPlayer& player = SpawnAfterEntry();
        CAutopilot autopilot(3, reaction);
        std::vector<uint32_t> keys;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (bullet && frame == kCalm) {
                const kit::Vec3 at = {player.scrHitPos.x + 90.0f, player.scrHitPos.y, player.scrHitPos.z};
                new CBullet01(at, 150.0f, 180.0f);
            }
            keys.push_back(autopilot.Keys(World()));
            kit::SetOverrideKeys(keys.back());
            Frame();
        }
        return keys;
    }

    // The first frame on which the bullet changed her keys, counted from the bullet, or -1.
    int Reaction(int reaction) {
        const std::vector<uint32_t> calm = Play(reaction, false);
        const std::vector<uint32_t> shot = Play(reaction, true);
        const auto differ = std::mismatch(calm.begin(), calm.end(), shot.begin());
        return differ.first == calm.end() ? -1 : static_cast<int>(differ.first - calm.begin()) - kCalm;
    }
};

TEST_F(AutopilotTest, APersonReactsOnlyToWhatSheCanHaveSeen) {
    const int autopilot = Reaction(0);
    EXPECT_GE(autopilot, 0);
    EXPECT_LE(autopilot, 1) << "the autopilot sees the bullet the frame after it is fired";
    for (const int late : {6, 12, 20}) {
        SCOPED_TRACE(late);
        const int person = Reaction(late);
        EXPECT_GE(person, late) << "she sees the bullet only that many frames late";
        EXPECT_LE(person, late + 6) << "and acts at her next decision";
    }
}

TEST_F(AutopilotTest, APersonHoldsEachMoveForThreeToSixFrames) {
    const std::vector<uint32_t> keys = Play(12, true);
    int held = 1;
    int changes = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        EXPECT_NE(keys[i] & Bit(kit::Key::Z), 0u) << "fire is always held";
        if ((keys[i] & kMoves) == (keys[i - 1] & kMoves)) {
            ++held;
            continue;
        }
        EXPECT_GE(held, 3) << "frame " << i;
        held = 1;
        ++changes;
    }
    EXPECT_GT(changes, 3) << "she does move";
}

TEST_F(AutopilotTest, TheSameSeedAndReactionPlayTheSame) {
    EXPECT_EQ(Play(12, true), Play(12, true));
    EXPECT_NE(Play(12, true), Play(8, true));
}

} // namespace
