// The background grid: its lines wrap inside [300, 500) as the world scrolls, and it fades in
// quickly, then pulses by +-60 every four seconds.
#include "effect/BackGround.h"

#include <algorithm>

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kGridLeft = 300.0f;
constexpr float kGridWidth = 200.0f;
constexpr float kRayLength = 5000.0f; // each crossing's line straight away from the viewer
// The light look's rays: whole for their first stretch, then fading out, so that they end in the
// dark before they meet, where the four hundred of them blended over the same few pixels.
constexpr float kLightRaySolid = 300.0f;
constexpr float kLightRayFading = 500.0f;

} // namespace

CBackGround::CBackGround() : CMover(g_pWorld->pBackGroundList), fSpeed(g_pWorld->ScrollSpeed) {
    for (int i = 0; i < 20; ++i) {
        fLineX[i] = 310.0f + 10.0f * static_cast<float>(i);
    }
}

int CBackGround::Move() {
    fSpeed = g_pWorld->ScrollSpeed;
    fTime += g_pWorld->OneFrameTime;
    ScrollLines();
    UpdateAlpha();
    // Counted twice a frame: the grid fades in over about a quarter of a second.
    fTime += g_pWorld->OneFrameTime;
    fPhase += 90.0f * g_pWorld->OneFrameTime;
    if (fPhase > 360.0f) {
        fPhase -= 360.0f;
    }
    return 1;
}

void CBackGround::ScrollLines() {
    for (float& x : fLineX) {
        x += fSpeed * g_pWorld->OneFrameTime;
        if (x < kGridLeft) {
            x += kGridWidth;
        }
    }
}

void CBackGround::UpdateAlpha() {
    fAlpha = (1.0f - Exp(-10.0f * fTime)) * 127.0f + Sin(fPhase * kRadiansPerDegree) * 60.0f;
    fAlpha = std::clamp(fAlpha, 0.0f, 255.0f);
}

void CBackGround::Draw() {
    const kit::Color color = kit::MakeColor(iColorR, iColorG, iColorB);
    const bool light = g_pWorld->Effects.Light();
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    for (int i = 0; i < 20; ++i) {
        const float y = 205.0f + 10.0f * static_cast<float>(i);
        kit::DrawLine3D({kGridLeft, y, fDepth}, {kGridLeft + kGridWidth, y, fDepth}, color);
        kit::DrawLine3D({fLineX[i], 200.0f, fDepth}, {fLineX[i], 400.0f, fDepth}, color);
        for (const float x : fLineX) {
            if (!light) {
                kit::DrawLine3D({x, y, fDepth}, {x, y, fDepth + kRayLength}, color);
                continue;
            }
            const float fadeFrom = fDepth + kLightRaySolid;
            kit::DrawLine3D({x, y, fDepth}, {x, y, fadeFrom}, color);
            kit::DrawLine3DFading({x, y, fadeFrom}, {x, y, fadeFrom + kLightRayFading}, color);
        }
    }
    kit::SetBlend(kit::BlendMode::None, 0);
}
