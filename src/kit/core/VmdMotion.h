// Plain data of a VMD motion file (names already in UTF-8). The reader fills it; the writer and the
// motion generator read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::core {

// One Bezier easing curve on the unit square: P0 = (0, 0), P1, P2, P3 = (1, 1), control points
// in file units 0..127.
struct VmdCurve {
    uint8_t x1 = 20, y1 = 20, x2 = 107, y2 = 107; // MMD's linear default
};

enum class VmdChannel { X = 0, Y = 1, Z = 2, Rotation = 3 };

struct VmdBoneKey {
    std::string bone;
    uint32_t frame = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1}; // quaternion x y z w
    // The curve stored on a key governs the segment that ends at that key.
    std::array<VmdCurve, 4> curves{}; // indexed by VmdChannel

    const VmdCurve& Curve(VmdChannel channel) const { return curves[static_cast<int>(channel)]; }
};

struct VmdMorphKey {
    std::string morph;
    uint32_t frame = 0;
    float weight = 0;
};

struct VmdCameraKey {
    uint32_t frame = 0;
    float distance = 0;
    std::array<float, 3> target{}, rotation{};
    std::array<uint8_t, 24> interpolation{}; // x, y, z, rotation, distance, view angle: x1 x2 y1 y2 each
    uint32_t viewAngle = 30;                 // degrees
    bool orthographic = false;
};

struct VmdLightKey {
    uint32_t frame = 0;
    std::array<float, 3> color{}, direction{};
};

struct VmdShadowKey {
    uint32_t frame = 0;
    uint8_t mode = 0;
    float distance = 0;
};

struct VmdIkSwitch {
    std::string bone;
    bool enabled = true;
};

struct VmdPropertyKey {
    uint32_t frame = 0;
    bool visible = true;
    std::vector<VmdIkSwitch> ik;
};

struct VmdMotion {
    std::string modelName;
    std::vector<VmdBoneKey> boneKeys;
    std::vector<VmdMorphKey> morphKeys;
    std::vector<VmdCameraKey> cameraKeys;
    std::vector<VmdLightKey> lightKeys;
    std::vector<VmdShadowKey> shadowKeys;
    std::vector<VmdPropertyKey> propertyKeys;

    uint32_t LastFrame() const; // the latest key of any section; 0 for an empty motion
};

} // namespace kit::core
