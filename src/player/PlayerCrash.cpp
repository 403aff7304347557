// The hit flash: it follows the heroine's hit point, swings back from -40 degrees towards 0, and
// after 0.2 s bursts into a hundred pieces of debris with the hit sound.
#include "player/PlayerCrash.h"

#include "app/World.h"
#include "player/Player.h"
#include "player/PlayerCrashDebris.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kFlashSeconds = 0.2f;
constexpr int kDebrisPieces = 100;
constexpr float kBurstRadius = 15.0f;

} // namespace

CPlayerCrash::CPlayerCrash(CPlayer* player)
    : CMover(g_pWorld->pPlayerCrashList), pPlayer(player), scrPos(player->scrHitPos) {}

int CPlayerCrash::Move() {
    scrPos = pPlayer->scrHitPos;
    if (fTime > kFlashSeconds) {
        Burst();
        return 0;
    }
    fAngle = -40.0f * Exp(-10.0f * fTime);
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

void CPlayerCrash::Burst() const {
    const kit::Vec3& centre = pPlayer->fHitPos;
    for (int i = 0; i < kDebrisPieces; ++i) {
        const float a = RandRange(0.0f, 360.0f) * kRadiansPerDegree;
        const float d = RandRange(0.0f, kBurstRadius);
        new CPlayerCrashDebris(centre.x + Cos(a) * d, centre.y + Sin(a) * d, centre.z);
    }
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeMyShipHit, PanFromX(scrPos.x));
        kit::PlaySound(g_pWorld->hSeMyShipHit, kit::PlayType::Once, true);
    }
}

void CPlayerCrash::Draw() {
    kit::DrawImageRotated(static_cast<int>(scrPos.x), static_cast<int>(scrPos.y), 1.0,
                          fAngle * kRadiansPerDegree, g_pWorld->hImgOruCrashLoop, true);
}
