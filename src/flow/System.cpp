// The HUD: it fades and slides its board out of the heroine's way near the top of the screen, and
// raises its missile icons into view a second after it appears.
#include "flow/System.h"

#include <algorithm>

#include "app/World.h"
#include "player/Player.h"

namespace {

constexpr float kBoardHidden = -54.0f;
constexpr float kBoardReturn = 0.3f; // the board comes back at 150 px/s
constexpr float kTopBand = 100.0f;   // the heroine this close to the top pushes the HUD away
constexpr float kIconRowY = 555.0f;
constexpr float kIconFrameSeconds = 0.02f;
constexpr double kIconAngle = 0.5235988; // 30 degrees

void DrawCentred(int x, int y, int image) {
    kit::DrawImageRotated(x, y, 1.0, 0.0, image, true);
}

int FaceForLives(int lives) {
    if (lives >= 4) {
        return 0;
    }
    if (lives >= 2) {
        return 1;
    }
    return lives == 1 ? 2 : 3;
}

} // namespace

CSystem::CSystem() : CMover(g_pWorld->pSystemListList) {
    UpdateFaceAlpha();
}

int CSystem::Move() {
    UpdateFaceAlpha();
    SlideBoard();
    RaiseIcons();
    AnimateIcons();
    Age += g_pWorld->OneFrameTime;
    return 1;
}

// Nearly transparent while the heroine is in the top 100 pixels, opaque once she is below 250.
void CSystem::UpdateFaceAlpha() {
    FaceAlpha = std::clamp((g_pWorld->PlayerHitScrPos.y - kTopBand) / 150.0f * 255.0f, 25.0f, 255.0f);
}

void CSystem::SlideBoard() {
    if (g_pWorld->PlayerHitScrPos.y < kTopBand) {
        BoardY = std::max(BoardY - BoardSpeed * g_pWorld->OneFrameTime, kBoardHidden);
    } else {
        BoardY = std::min(BoardY + BoardSpeed * kBoardReturn * g_pWorld->OneFrameTime, 0.0f);
    }
}

void CSystem::RaiseIcons() {
    if (Age > 1.0f) {
        IconY = std::max(IconY - 200.0f * g_pWorld->OneFrameTime, kIconRowY);
    }
}

void CSystem::AnimateIcons() {
    FrameTimer += g_pWorld->OneFrameTime;
    if (FrameTimer > kIconFrameSeconds) {
        ++IconFrame;
        FrameTimer = 0.0f;
    }
    if (IconFrame > 2) {
        IconFrame = 0;
    }
}

void CSystem::Draw() {
    kit::SetBlend(kit::BlendMode::Alpha, 127);
    kit::DrawImage(0, static_cast<int>(BoardY), g_pWorld->hImgScoreBoard, true);
    kit::SetBlend(kit::BlendMode::None, 0);
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(FaceAlpha));
    DrawLivesAndFace();
    DrawScores();
    kit::SetBlend(kit::BlendMode::None, 0);
    DrawMissileIcons();
}

void CSystem::DrawLivesAndFace() const {
    const CPlayer* player = g_pWorld->pPlayer;
    if (player == nullptr) {
        return;
    }
    for (int i = 0; i < player->iLife; ++i) {
        DrawCentred(100 + 34 * i, 27, g_pWorld->hImgOruLoop);
    }
    DrawCentred(27, 27, g_pWorld->hImgOruFace[FaceForLives(player->iLife)]);
}

// The leading blanks line the numbers up. A practice game shows its point's best, not the high
// score, which it never raises.
void CSystem::DrawScores() const {
    if (g_pWorld->PracticePoint != 0) {
        kit::DrawTextF(400, 1, g_pWorld->hFontHud, g_pWorld->ColorHud, "    BEST:%d", g_pWorld->PracticeBest);
    } else {
        kit::DrawTextF(400, 1, g_pWorld->hFontHud, g_pWorld->ColorHud, "HI-SCORE:%d", g_pWorld->HiScore);
    }
    kit::DrawTextF(400, 29, g_pWorld->hFontHud, g_pWorld->ColorHud, "   SCORE:%d", g_pWorld->Score);
}

void CSystem::DrawMissileIcons() const {
    const int y = static_cast<int>(IconY);
    for (int i = 0; i < 16; ++i) {
        const int x = static_cast<int>(400.0f - IconSlide + 13.0f * i + 10.0f * i);
        const bool lit = i < g_pWorld->LockOnCount;
        kit::SetBlend(kit::BlendMode::Alpha, lit ? 255 : 127);
        kit::DrawImageRotated(x, y, 1.0, kIconAngle, g_pWorld->hImgSideWinder[lit ? IconFrame : 2], true);
        kit::SetBlend(kit::BlendMode::None, 0);
    }
}
