// The banners' slide-in, hold and stretch-and-fade; kind 0 slides left, kind 1 slides right and
// starts fading 0.3 s sooner.
#include "flow/StageName.h"

#include <algorithm>

#include "app/World.h"
#include "task/Maths.h"

namespace {

// SlideIn stops here with the speed down to e^-5, under 1% of its start, so the halt can't be
// seen. The whole travel is about speed / 2.5: some 40 px left for kind 0 and 60 px right for kind
// 1.
constexpr float kSlideSeconds = 2.0f;

struct BannerKind {
    float left, top;
    float slideSpeed; // px/s at the start, dying away as e^(-2.5 t); negative slides left
    float holdUntil;
};

constexpr BannerKind kKinds[2] = {
    {450.0f, 460.0f, -100.0f, 4.8f},
    {300.0f, 420.0f, 150.0f, 4.5f},
};

} // namespace

// Another kind leaves before the two-entry tables are indexed, keeping image -1 and a zero size.
CStageName::CStageName(int kind) : CMover(g_pWorld->pEndingPctList), Kind(kind) {
    if (kind != 0 && kind != 1) {
        return;
    }
    hImage = g_pWorld->hImgStageName01[kind];
    int w = 0, h = 0;
    kit::ImageSize(hImage, &w, &h);
    fWidth = static_cast<float>(w);
    fHeight = static_cast<float>(h);
    fLeft = kKinds[kind].left;
    fTop = kKinds[kind].top;
    UpdateCorners();
}

// Between the slide and HoldUntil() just the timer runs. The fade takes about a second, so kind 0
// returns 0 near 5.8 s and kind 1 near 5.5 s.
int CStageName::Move() {
    if (Timer < kSlideSeconds) {
        SlideIn();
    } else if (Timer >= HoldUntil()) {
        fAlpha -= 255.0f * g_pWorld->OneFrameTime;
        Resize(250.0f * g_pWorld->OneFrameTime, -100.0f * g_pWorld->OneFrameTime);
        if (fAlpha < 0.0f) {
            fAlpha = 0.0f;
            return 0;
        }
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

void CStageName::SlideIn() {
    if (Kind == 0 || Kind == 1) {
        fLeft += kKinds[Kind].slideSpeed * Exp(-2.5f * Timer) * g_pWorld->OneFrameTime;
    }
    fAlpha = std::min(fAlpha + 255.0f * g_pWorld->OneFrameTime, 255.0f);
    UpdateCorners();
}

float CStageName::HoldUntil() const {
    return Kind == 0 || Kind == 1 ? kKinds[Kind].holdUntil : kKinds[0].holdUntil;
}

// The centre is taken before the size changes; the corner is then worked back from it, so the
// banner grows evenly on both sides.
void CStageName::Resize(float dw, float dh) {
    const float centreX = fLeft + fWidth / 2.0f;
    const float centreY = fTop + fHeight / 2.0f;
    fWidth += dw;
    fHeight = std::max(fHeight + dh, 0.0f);
    fLeft = centreX - fWidth / 2.0f;
    fTop = centreY - fHeight / 2.0f;
    UpdateCorners();
}

void CStageName::UpdateCorners() {
    fRight = fLeft + fWidth;
    fBottom = fTop + fHeight;
}

void CStageName::Draw() {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    kit::DrawImageStretched(static_cast<int>(fLeft), static_cast<int>(fTop), static_cast<int>(fRight),
                            static_cast<int>(fBottom), hImage, true);
    kit::SetBlend(kit::BlendMode::None, 0);
}
