// The ending's texts. A credit row crosses the 620 pixels from the bottom edge to just above the top
// in about 17.7 s; a heading is up by its second second, holds until ten, and fades in one more.
#include "scene/EndingStr.h"

#include <algorithm>
#include <cstring>

#include "app/Language.h"
#include "app/World.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kGone = -20.0f; // a row above this has left the screen

} // namespace

CEndingStr::CEndingStr(const char* text, int kind) : CMover(g_pWorld->pEndingStrList), iKind(kind) {
    std::strncpy(szText, Tr(text), kCreditRowBytes - 1);
    if (iKind == kFirstHeading || iKind == kSecondHeading) {
        const int width = kit::TextWidth(g_pWorld->hFontEnding, szText);
        fX = static_cast<float>(800 - width) * 0.5f;
        fY = iKind == kFirstHeading ? 280.0f : 300.0f;
    }
}

int CEndingStr::Move() {
    const int keep = iKind == kCreditRow ? Rise() : FadeInAndOut();
    fTime += g_pWorld->OneFrameTime;
    return keep;
}

int CEndingStr::Rise() {
    fY -= fSpeed * g_pWorld->OneFrameTime;
    return fY < kGone ? 0 : 1;
}

int CEndingStr::FadeInAndOut() {
    if (fTime < 2.0f) {
        fAlpha = std::min(fAlpha + kOpaque * g_pWorld->OneFrameTime, kOpaque);
    }
    if (fTime > 10.0f) {
        fAlpha -= kOpaque * g_pWorld->OneFrameTime;
        if (fAlpha < 0.0f) {
            fAlpha = 0.0f;
            return 0;
        }
    }
    return 1;
}

// Drawn as written: a row is text, never a format.
void CEndingStr::Draw() {
    const CWorld& world = *g_pWorld;
    const int x = static_cast<int>(fX);
    const int y = static_cast<int>(fY);
    if (iKind == kCreditRow) {
        kit::DrawText(x, y, szText, world.ColorEndingText, world.hFontEnding);
        return;
    }
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    kit::DrawText(x, y, szText, world.ColorEndingText, world.hFontEnding);
    kit::SetBlend(kit::BlendMode::None, 0);
}
