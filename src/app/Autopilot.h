// The autopilot: a player made of code for tests, soaks and balance figures. Each frame it reads the
// world the way a player reads the screen (where the heroine, the bullets, the lasers and the enemies
// are) and chooses the keys to hold: it starts games from the menus, dodges, fires, brings out the
// companions when the air is clear, and locks on where enemies are worth it. The same seed and game
// give the same keys, so its runs can be recorded and replayed.
//
// Given a reaction time it plays like a person instead: it sees the screen as it was that many
// frames ago (the heroine too), carries what it saw forward in straight lines, misjudges places and
// speeds a little, looks a short way ahead and holds each decision for a few frames.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "kit/kit.h"

class CPlayer;
class CWorld;

class CAutopilot {
public:
    static constexpr int kMaxReaction = 60; // frames: a second
    // reaction 0 is the autopilot itself; 1 to kMaxReaction frames make it a person that slow.
    explicit CAutopilot(unsigned seed, int reaction = 0);
    // The keys to hold this frame, as a mask of kit::Key bits.
    uint32_t Keys(const CWorld& world);

    // Something the heroine must not touch, on screen: its place, its step per frame and the half
    // sides of the box around it that a touch means (her own 5 pixels included).
    struct Threat {
        float x, y, vx, vy, halfX, halfY;
    };

private:
    static constexpr int kHorizon = 20;      // frames the autopilot looks ahead
    static constexpr int kHumanHorizon = 10; // frames a person looks ahead
    static constexpr int kDirections = 9;
    // A plan: a direction held for some frames of the horizon, then standing still.
    struct Plan {
        int direction;
        int frames;
    };
    // The heroine as seen: her world x and y, her hit point on screen, her stride per frame, the
    // screen pixels of one world unit there, and her step since the frame before (world units).
    struct Self {
        float x, y, z, sx, sy, stride, pixelsPerUnit, vx, vy;
    };
    // One frame's screen as the autopilot reads it: the heroine, what she must not touch, and the
    // enemies she can shoot (their hit points on screen).
    struct Sight {
        Self self{};
        std::vector<Threat> threats;
        std::vector<kit::Vec3> targets;
    };

    uint32_t MenuKeys(const CWorld& world);
    uint32_t PlayKeys(const CWorld& world, const CPlayer& player);
    uint32_t HumanKeys(const CWorld& world, const CPlayer& player);
    static Self SelfOf(const CPlayer& player);
    void Gather(const CWorld& world, const CPlayer& player, Sight* sight);
    // The screen of reaction_ frames ago, carried forward to now with a person's errors.
    void Perceive(const Sight& seen);
    // The lowest clearance over the horizon if she follows the plan (direction 0: none; then the
    // eight neighbours), in pixels; below 0 means a hit.
    float Clearance(const Sight& sight, Plan plan, int horizon, kit::Vec3* end) const;
    // An enemy as it was seen on a frame: enough to find it again on the next.
    struct Sighting {
        int type, count;
        float x, y;
    };
    // Its step on screen since the last frame, for enemies that move by rules of their own: the
    // same enemy is the one of its type, one update younger, nearest to where it is now.
    kit::Vec3 StepOf(const Sighting& now) const;
    int ChooseDirection(const Sight& sight, int horizon, float* clearance);
    kit::Vec3 Goal(const Sight& sight) const;
    static uint32_t SteeringKeys(int direction, float clearance);
    uint32_t LockOnKeys(const CWorld& world, const CPlayer& player, float stillClearance);
    bool WorthLocking(const CWorld& world) const;

    std::mt19937 random_;
    float homeX_;       // where she likes to wait, world x
    float caution_;     // pixels of clearance she wants
    int lockThreshold_; // locks worth stopping for
    int frame_ = 0;
    int lockFrames_ = 0;
    int lockCooldown_ = 0;
    static constexpr size_t kMaxThreats = 512;
    Sight now_;
    std::vector<Sighting> lastSeen_;
    std::vector<Sighting> seen_;

    // The person: how late she sees, her own errors, the screens she has seen, what she makes of
    // the oldest, and the keys she holds until her next decision.
    int reaction_;
    std::mt19937 errors_;
    std::vector<Sight> history_; // reaction_ + 1 screens, by frame
    int seenFrames_ = 0;         // screens seen in a row with the heroine in play
    Sight perceived_;
    uint32_t heldKeys_ = 0;
    int holdLeft_ = 0;
    float stillClearance_ = 0.0f;
};
