// The ending's timeline. The headings come at 1 s; credit row k at 12.5 + 1.6 k s (row 2 at 15.7 s,
// row 34 at 66.9 s); picture k at 14.2 + 12 k s. At 88.5 s the music fades for two seconds, then the
// title screen takes over; whatever text or picture is still on screen finishes its own course.
#include "scene/Ending.h"

#include "app/Globals.h"
#include "app/World.h"
#include "flow/Title.h"
#include "scene/CreditRows.h"
#include "scene/EndingOutBlack.h"
#include "scene/EndingPct.h"
#include "scene/EndingStr.h"

namespace {

constexpr int kEndingTrack = 0;
constexpr float kHeadingsAt = 1.0f;

} // namespace

CEnding::CEnding() : CMover(g_pWorld->pSystemListList) {
    g_pWorld->PlayBgm(kEndingTrack);
}

int CEnding::Move() {
    SkipOnZ();
    ReleaseTexts();
    fCreditTime += g_pWorld->OneFrameTime;
    ReleasePictures();
    fPictTime += g_pWorld->OneFrameTime;
    if (fPictTime <= kLength) {
        return 1;
    }
    return FadeToTitle();
}

// Only a fresh press skips, and only before the end.
void CEnding::SkipOnZ() {
    KeyZPrev = KeyZNow;
    KeyZNow = kit::KeyDown(kit::Key::Z) ? 1 : 0;
    if (KeyZPrev == 0 && KeyZNow == 1 && fPictTime <= kLength) {
        fPictTime = kLength;
        Skipped = 1;
        new CEndingOutBlack();
    }
}

// The two headings come even after a skip; the credit rows stop coming, but keep their count.
void CEnding::ReleaseTexts() {
    if (fCreditTime > kHeadingsAt) {
        for (int k = 0; k < 2; ++k) {
            if (RowShown[k] == 0) {
                RowShown[k] = 1;
                new CEndingStr(CreditRows[k],
                               k == 0 ? CEndingStr::kFirstHeading : CEndingStr::kSecondHeading);
            }
        }
    }
    for (int k = 2; k < kCreditRowCount; ++k) {
        if (fCreditTime > 12.5f + 1.6f * static_cast<float>(k) && RowShown[k] == 0) {
            RowShown[k] = 1;
            if (Skipped == 0) {
                new CEndingStr(CreditRows[k], CEndingStr::kCreditRow);
            }
        }
    }
}

void CEnding::ReleasePictures() {
    for (int k = 0; k < CEndingPct::kPictures; ++k) {
        if (fPictTime > 14.2f + 12.0f * static_cast<float>(k) && PictShown[k] == 0) {
            PictShown[k] = 1;
            if (Skipped == 0) {
                new CEndingPct(k);
            }
        }
    }
}

// One frame of the music's fade; once it is silent, the title screen, which clears the stage lists.
// An ending started straight over play still has the stage's HUD beside it in the system list,
// which the title spares: it goes first, so the title starts alone.
int CEnding::FadeToTitle() {
    if (g_pWorld->FadeBgm(1) != 0) {
        return 1;
    }
    g_pWorld->pSystemListList->ClearAllBut(this);
    new CTitle();
    return 0;
}

void CEnding::Draw() {
    kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
    if (g_pWorld->DebugView == 1) {
        kit::DrawTextF(750, 585, g_hFontDefault, g_pWorld->ColorWhite, "%0.1f", fPictTime);
    }
}
