// The shield's timeline: 0-5 s the portrait fades in as the music fades out, 5-10 s it bursts and the
// rescue music starts, 10-11 s she is revived, then the shield stands until it is told to end.
#include "player/ShieldCEO.h"

#include <algorithm>

#include "app/World.h"
#include "effect/Bullet.h"
#include "effect/ShotSpark.h"
#include "player/Player.h"
#include "task/Maths.h"
#include "weapon/ReflectHomingLaserList.h"
#include "weapon/ReflectShot.h"

namespace {

constexpr float kOpaque = 192.0f; // the shield stays see-through
constexpr int kLaserHead = 2;
constexpr int kRescueTrack = 3;

} // namespace

CShieldCEO::CShieldCEO(CPlayer* player)
    : CMover(g_pWorld->pShieldCEOList), scrPos(player->scrHitPos), pPlayer(player) {
    player->OptionEnable = 0;
}

int CShieldCEO::Move() {
    if (pPlayer != nullptr) {
        scrPos = pPlayer->scrHitPos;
    }
    if (End == 1) {
        return FadeOut();
    }
    if (fTime < 5.0f) {
        FadeInOverHer();
    } else if (fTime < 10.0f) {
        BurstIntoLight();
    } else if (fTime < 11.0f) {
        Revive();
    } else {
        Shield();
    }
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

// It keeps catching bullets while it fades; once gone it lets go of the heroine's pointer. A shield
// whose heroine no longer points at it has nobody to tell and simply goes.
int CShieldCEO::FadeOut() {
    fAlpha -= 40.0f * g_pWorld->OneFrameTime;
    Reflected = 0;
    Reflect();
    iImage = Reflected == 1 ? 3 : 2;
    if (fAlpha >= 0.0f) {
        return 1;
    }
    fAlpha = 0.0f;
    if (pPlayer != nullptr && pPlayer->pShield == this) {
        pPlayer->pShield = nullptr;
    }
    return 0;
}

void CShieldCEO::FadeInOverHer() {
    g_pWorld->FadeBgm(1);
    iImage = 0;
    fAlpha = std::min(fAlpha + 120.0f * g_pWorld->OneFrameTime, kOpaque);
}

void CShieldCEO::BurstIntoLight() {
    if (kit::SoundPlaying(g_pWorld->hBgm[2]) == 1) {
        kit::StopSound(g_pWorld->hBgm[2]);
    }
    if (g_pWorld->BgmNo != kRescueTrack) {
        g_pWorld->PlayBgm(kRescueTrack);
    }
    iImage = 1;
    fAlpha -= 60.0f * g_pWorld->OneFrameTime;
    fScale += g_pWorld->OneFrameTime;
    if (fAlpha < 0.0f) {
        fAlpha = 0.0f;
        fTime = 10.0f;
    }
}

// A life a frame back up to six, and she is let go of the centre.
void CShieldCEO::Revive() {
    fScale = 1.0f;
    iImage = 2;
    fAlpha = 0.0f;
    if (pPlayer != nullptr) {
        pPlayer->iLife = std::min(pPlayer->iLife + 1, 6);
        pPlayer->centerflag = 0;
    }
}

void CShieldCEO::Shield() {
    g_pWorld->ScrollSpeed = std::max(g_pWorld->ScrollSpeed - 20.0f * g_pWorld->OneFrameTime, -50.0f);
    if (fTime < 12.0f && pPlayer != nullptr && pPlayer->eventflag == 1) {
        pPlayer->eventflag = 0;
    }
    Reflected = 0;
    fAlpha = std::min(fAlpha + 255.0f * g_pWorld->OneFrameTime, kOpaque);
    Reflect();
    iImage = Reflected == 1 ? 3 : 2;
}

void CShieldCEO::Reflect() {
    const CTaskList& list = *g_pWorld->pEnemyBulletList;
    const float r2 = fRadius * fRadius;
    for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        CBullet& bullet = static_cast<CBullet&>(*task);
        const float dx = bullet.fPos.x - scrPos.x;
        const float dy = bullet.fPos.y - scrPos.y;
        if (bullet.iCanHit != 1 || !(dx * dx + dy * dy < r2)) {
            continue;
        }
        bullet.iHit = 1;
        bullet.iBreakChain = 1;
        if (bullet.iReflectable == 1) {
            SendBack(bullet);
        }
        Reflected = 1;
    }
}

// Mirrored about the line from the centre to the bullet: v - 2 (v . n) n.
void CShieldCEO::SendBack(CBullet& bullet) const {
    const float dx = bullet.fPos.x - scrPos.x;
    const float dy = bullet.fPos.y - scrPos.y;
    const float length = Sqrt(dx * dx + dy * dy);
    const float nx = length > 0.0f ? dx / length : 0.0f;
    const float ny = length > 0.0f ? dy / length : 0.0f;
    const float along = bullet.fVel[0] * nx + bullet.fVel[1] * ny;
    const float vx = bullet.fVel[0] - 2.0f * along * nx;
    const float vy = bullet.fVel[1] - 2.0f * along * ny;
    if (bullet.iKind == kLaserHead) {
        new CReflectHomingLaserList(bullet.fPos, kit::Vec3{vx, vy, 0.0f});
    } else {
        new CReflectShot(bullet.fPos, vx, vy, bullet.iKind);
    }
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeReflect, PanFromX(bullet.fPos.x));
        kit::PlaySound(g_pWorld->hSeReflect, kit::PlayType::Once, true);
    }
    for (int i = 0; i < 5; ++i) {
        new CShotSpark(bullet.fPos);
    }
}

void CShieldCEO::Draw() {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(fAlpha));
    kit::DrawImageRotated(static_cast<int>(scrPos.x), static_cast<int>(scrPos.y), fScale, 0.0,
                          g_pWorld->hImgCeo[iImage], true);
    kit::SetBlend(kit::BlendMode::None, 0);
    if (g_pWorld->DebugView == 1) {
        kit::DrawCircle(static_cast<int>(scrPos.x), static_cast<int>(scrPos.y), static_cast<int>(fRadius),
                        g_pWorld->ColorWhite, false, 1);
    }
}
