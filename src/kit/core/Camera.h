// The 3D camera: view and projection (left-handed, depth 0..1) and the world-to-screen mapping
// that the renderer and the game share, so a projected point lands on the pixel drawn there.
#pragma once

#include "kit.h"

namespace kit::core {

struct Camera {
    Vec3 position{400, 300, 0};
    Vec3 target{400, 300, 10000};
    Vec3 up{0, 1, 0};
    float fov = 1.0471976f; // vertical, radians
    float nearZ = 10, farZ = 20000;
    int screenW = 800, screenH = 600;

    Matrix View() const;
    Matrix Projection() const;     // to clip space: x, y in -1..1 (y up), z in 0..1
    Matrix ViewProjection() const; // View * Projection
    Vec3 WorldToScreen(Vec3 world) const;
    bool InView(Vec3 world) const;
    Vec3 ViewDirection() const; // unit vector from position toward target
};

} // namespace kit::core
