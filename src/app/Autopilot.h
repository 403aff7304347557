// The autopilot: a player made of code for tests, soaks and balance figures. Each frame it reads the
// world the way a player reads the screen (where the heroine, the bullets, the lasers and the enemies
// are) and chooses the keys to hold: it starts games from the menus, dodges, fires, brings out the
// companions when the air is clear, and locks on where enemies are worth it. The same seed and game
// give the same keys, so its runs can be recorded and replayed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "kit/kit.h"

class CPlayer;
class CWorld;

class CAutopilot {
public:
    explicit CAutopilot(unsigned seed);
    // The keys to hold this frame, as a mask of kit::Key bits.
    uint32_t Keys(const CWorld& world);

    // Something the heroine must not touch, on screen: its place, its step per frame and the half
    // sides of the box around it that a touch means (her own 5 pixels included).
    struct Threat {
        float x, y, vx, vy, halfX, halfY;
    };

private:
    static constexpr int kHorizon = 20; // frames looked ahead
    static constexpr int kDirections = 9;
    // A plan: a direction held for some frames of the horizon, then standing still.
    struct Plan {
        int direction;
        int frames;
    };

    uint32_t MenuKeys(const CWorld& world);
    uint32_t PlayKeys(const CWorld& world, const CPlayer& player);
    void GatherThreats(const CWorld& world, const CPlayer& player);
    // The lowest clearance over the horizon if she follows the plan (direction 0: none; then the
    // eight neighbours), in pixels; below 0 means a hit.
    float Clearance(const CPlayer& player, Plan plan, float pixelsPerUnit, kit::Vec3* end) const;
    // An enemy as it was seen on a frame: enough to find it again on the next.
    struct Sighting {
        int type, count;
        float x, y;
    };
    // Its step on screen since the last frame, for enemies that move by rules of their own: the
    // same enemy is the one of its type, one update younger, nearest to where it is now.
    kit::Vec3 StepOf(const Sighting& now) const;
    int ChooseDirection(const CWorld& world, const CPlayer& player, float pixelsPerUnit, float* clearance);
    kit::Vec3 Goal(const CWorld& world, const CPlayer& player, float pixelsPerUnit) const;
    uint32_t LockOnKeys(const CWorld& world, const CPlayer& player, float stillClearance);
    bool WorthLocking(const CWorld& world) const;

    std::mt19937 random_;
    float homeX_;       // where she likes to wait, world x
    float caution_;     // pixels of clearance she wants
    int lockThreshold_; // locks worth stopping for
    int frame_ = 0;
    int lockFrames_ = 0;
    int lockCooldown_ = 0;
    static constexpr int kMaxThreats = 512;
    Threat threats_[kMaxThreats];
    int threatCount_ = 0;
    std::vector<Sighting> lastSeen_;
    std::vector<Sighting> seen_;
};
