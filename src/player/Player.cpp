// The heroine's frame: input, the motion state machine, steering or falling, the options, then
// invincibility and the turning hit-point marker.
#include "player/Player.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/World.h"
#include "effect/Bullet.h"
#include "enemy/Enemy.h"
#include "flow/Continue.h"
#include "flow/GameSystem.h"
#include "player/PlayerCEO.h"
#include "player/PlayerCrash.h"
#include "player/PlayerEffect.h"
#include "player/PlayerEntry.h"
#include "player/PlayerShot.h"
#include "player/ShieldCEO.h"
#include "task/Maths.h"
#include "weapon/HomingLaser.h"
#include "weapon/LockOnSight.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kMotionUnitsPerSecond = 25.0f;
constexpr float kSpeed = 75.0f;
constexpr float kSlowSpeed = 48.75f; // while the options are out
constexpr float kEntrySeconds = 1.0f;
constexpr int kLives = 6;
constexpr float kInvincibleSeconds = 3.0f;
constexpr float kBlinkInterval = 0.04f;
constexpr float kVolleyInterval = 0.05f;
constexpr float kExhaustInterval = 0.02f;
constexpr float kOptionRadiusMax = 18.0f;
constexpr float kOptionSpreadPerSecond = 100.0f;
constexpr float kOptionTilt = 0.98262f; // 56.3 degrees: the ring sits a little ahead of her
constexpr float kLoopBottom = 138.0f;   // the dead heroine falls out of the picture here...
constexpr float kLoopTop = 218.0f;      // ...and is put back here to keep falling
const kit::Vec3 kStart = {300.0f, 300.0f, 400.0f};
const kit::Vec3 kHitOffset = {2.0f, 15.0f, 0.0f};
const kit::Vec3 kFacing = {-0.34906587f, -1.0471976f, 0.34906587f}; // (-20, -60, +20) degrees

// How far her figure reaches from fPos toward each edge of the picture, measured on her model in
// every pose of every motion and rounded out: a vertex's offset across, widened by its offset
// toward the camera times the picture's spread there (tan 7 degrees up and down, a third more
// across), since a nearer part shows further out.
constexpr float kReachLeft = -8.75f;
constexpr float kReachRight = 10.25f;
constexpr float kReachLow = -0.5f;
constexpr float kReachHigh = 22.5f;
constexpr float kScreenAspect = 800.0f / 600.0f;

// The model's motions.
constexpr int kMotionStand = 0;
constexpr int kMotionShoot = 1;
constexpr int kMotionHit = 2;
constexpr int kMotionDown = 3;
constexpr int kMotionUp = 4;
constexpr int kMotionRight = 5;
constexpr int kMotionLeft = 6;
constexpr int kMotionLockOn = 7;
constexpr int kMotionRelease = 8;
constexpr int kMotionDowned = 9;

int Held(kit::Key key) {
    return kit::KeyDown(key) ? 1 : 0;
}

} // namespace

CPlayer::CPlayer() : CMover(g_pWorld->pPlayerList) {
    g_pWorld->ScrollSpeed = -25.0f;
    g_pWorld->pPlayer = this;
    fMotionStep = g_pWorld->OneFrameTime * kMotionUnitsPerSecond;
    hModel = kit::DuplicateModel(g_pWorld->hModelOru);
    AttachMotion(kMotionStand);
    fSpeed = kSpeed;
    fPos = kStart;
    kit::SetModelPosition(hModel, fPos);
    UpdateScreenPositions();
    pSight = new CLockOnSight(this, fHitPos);
    if (g_pWorld->CeoModelOn == 1) {
        for (CPlayerCEO*& option : pCEO) {
            option = new CPlayerCEO(fPos);
        }
    }
}

CPlayer::~CPlayer() {
    kit::DeleteModel(hModel);
    g_pWorld->pPlayer = nullptr;
}

int CPlayer::Move() {
    if (Dead == 1) {
        DropSightAndShield();
        if (FallOutOfPicture()) {
            return 1;
        }
    }
    ReadInput();
    UpdateMotion();
    if (Dead == 1) {
        Fall();
    } else {
        MoveAndShoot();
    }
    UpdateOptions();
    ReleaseMotion = Motion == kMotionRelease ? 1 : 0;
    if (Invincible == 1) {
        UpdateInvincibility();
    } else {
        CheckHit();
    }
    TurnMarker();
    return 1;
}

// Going down for good, she launches nothing: the sight drops its locks and markers and ends itself,
// and the shield fades out.
void CPlayer::DropSightAndShield() {
    if (pShield != nullptr) {
        pShield->End = 1;
        pShield = nullptr;
    }
    if (pSight != nullptr) {
        pSight->DropAll();
        pSight->pOwner = nullptr;
        pSight = nullptr;
    }
}

// Below the picture she is put back up to keep falling behind the game-over screen, which is
// sent once; true on that frame.
bool CPlayer::FallOutOfPicture() {
    if (fPos.y >= kLoopBottom) {
        return false;
    }
    fPos.y = kLoopTop;
    if (GameOverSent == 1) {
        return false;
    }
    new CGameSystem(CGameSystem::kModeGameOver);
    GameOverSent = 1;
    g_pWorld->pPlayer = nullptr;
    return true;
}

void CPlayer::TakeHit() {
    iLife -= 1;
    Invincible = 1;
    HitMotion = 1;
    if (iLife < 0) {
        iLife = -1;
        if (eventflag == 1) {
            EventDead = 1;
        } else {
            Dead = 1;
            OfferContinue();
        }
    } else {
        new CPlayerCrash(this);
    }
}

// Play stops at once under the CONTINUE? screen, before she starts to fall.
void CPlayer::OfferContinue() {
    if (g_pWorld->ContinuesLeft() > 0) {
        new CContinue();
    }
}

// The invincibility of the hit that downed her is still running, so she is not hit again at once.
void CPlayer::Revive() {
    Dead = 0;
    iLife = kLives;
    fFallSpeed = 0.0f;
}

// An enemy's body first; only when none touches her is a bullet tested, and that bullet is used up.
// The release pose cannot be hit at all.
void CPlayer::CheckHit() {
    if (ReleaseMotion == 1) {
        return;
    }
    if (const CEnemy* enemy = CEnemy::FirstTouching(iHitRect)) {
        NoteHit(kHitByBody, enemy->iStageLine, enemy->iType, -1);
        TakeHit();
        return;
    }
    CBullet* bullet = CBullet::FirstTouching(iHitRect);
    if (bullet != nullptr) {
        bullet->iHit = 1;
        NoteHit(dynamic_cast<const CHomingLaser*>(bullet) != nullptr ? kHitByLaser : kHitByBullet,
                bullet->iStageLine, -1, bullet->iAttackKind);
        TakeHit();
    }
}

void CPlayer::NoteHit(int by, int line, int type, int attack) {
    iHits += 1;
    iLastHitBy = by;
    iLastHitLine = line;
    iLastHitType = type;
    iLastHitAttack = attack;
}

// ---------------------------------------------------------------------------------------------
// Input

void CPlayer::ReadInput() {
    if (fEntryTime < kEntrySeconds) {
        KeyRightNow = 1;
        fEntryTime += g_pWorld->OneFrameTime;
        return;
    }
    if (Dead == 0 && EventDead == 0) {
        ReadKeys();
    } else {
        ClearKeys();
    }
    if (ShotEnable == 0) {
        KeyZNow = 0;
    }
    if (OptionEnable == 0) {
        KeyCNow = 0;
    }
}

void CPlayer::ReadKeys() {
    fMotionStep = g_pWorld->OneFrameTime * kMotionUnitsPerSecond;
    KeyZPrev = KeyZNow;
    KeyOPrev = KeyONow;
    KeyBNow = Held(kit::Key::B);
    KeyANow = Held(kit::Key::A);
    KeyUpNow = Held(kit::Key::Up);
    KeyDownNow = Held(kit::Key::Down);
    KeyRightNow = Held(kit::Key::Right);
    KeyLeftNow = Held(kit::Key::Left);
    KeyZNow = Held(kit::Key::Z);
    KeyXNow = Held(kit::Key::X);
    KeyCNow = Held(kit::Key::C);
    if (g_pWorld->DebugView == 1) {
        KeyONow = Held(kit::Key::O);
        if (KeyOPrev == 0 && KeyONow == 1) {
            new CPlayerEntry();
        }
    }
}

void CPlayer::ClearKeys() {
    KeyLeftNow = KeyRightNow = KeyUpNow = KeyDownNow = 0;
    KeyZNow = KeyXNow = KeyCNow = KeyONow = 0;
    KeyZPrev = KeyOPrev = 0;
}

// ---------------------------------------------------------------------------------------------
// Flying, firing and falling

void CPlayer::MoveAndShoot() {
    fSpeed = KeyCNow == 1 ? kSlowSpeed : kSpeed;
    kit::Vec3 step;
    if (centerflag == 1) {
        step = PullToCentre();
    } else if (!SightActive()) {
        step = Steering();
    }
    VecAdd(fPos, fPos, step);
    if (centerflag == 1) {
        StopAtCentre();
    }
    if (fEntryTime >= kEntrySeconds) {
        ClampToPlayBox();
    }
    UpdateScreenPositions();
    if (KeyZNow == 1) {
        Fire();
    } else {
        fShotTime = 0.0f;
    }
    if (pSight != nullptr) {
        pSight->iActive = KeyXNow;
    }
    EmitExhaust();
}

// The first frame works out a speed that brings the hit point to the centre in one second.
kit::Vec3 CPlayer::PullToCentre() {
    const float dt = g_pWorld->OneFrameTime;
    if (CenterStart == 0) {
        CenterStart = 1;
        fCenterSpeed[0] = 400.0f - (fPos.x + kHitOffset.x);
        fCenterSpeed[1] = 300.0f - (fPos.y + kHitOffset.y);
    }
    // Downed at the centre for five seconds, the CEO comes to her rescue.
    if (fEventDeadTime > 5.0f && fEventDeadTime < 6.0f && pShield == nullptr) {
        pShield = new CShieldCEO(this);
    }
    if (eventflag == 1 && iLife < 0) {
        fEventDeadTime += dt;
    }
    return {fCenterSpeed[0] * dt, fCenterSpeed[1] * dt, 0.0f};
}

// Depth moves a unit per frame; where two opposite keys are held, B, Down and Right win.
kit::Vec3 CPlayer::Steering() const {
    const float stride = fSpeed * g_pWorld->OneFrameTime;
    kit::Vec3 step;
    if (KeyANow == 1) {
        step.z = -1.0f;
    }
    if (KeyBNow == 1) {
        step.z = 1.0f;
    }
    if (KeyUpNow == 1) {
        step.y = stride;
    }
    if (KeyDownNow == 1) {
        step.y = -stride;
    }
    if (KeyLeftNow == 1) {
        step.x = -stride;
    }
    if (KeyRightNow == 1) {
        step.x = stride;
    }
    if (step.x != 0.0f && step.y != 0.0f) {
        step.x /= Sqrt(2.0f);
        step.y /= Sqrt(2.0f);
    }
    return step;
}

// While the sight is out the arrow keys steer it, and she holds still.
bool CPlayer::SightActive() const {
    return pSight != nullptr && pSight->iActive == 1;
}

void CPlayer::StopAtCentre() {
    StopAxisAt(fPos.x, fCenterSpeed[0], 398.0f);
    StopAxisAt(fPos.y, fCenterSpeed[1], 285.0f);
}

void CPlayer::StopAxisAt(float& position, float& speed, float centre) {
    if ((speed > 0.0f && position > centre) || (speed <= 0.0f && position < centre)) {
        position = centre;
        speed = 0.0f;
    }
}

// She simply stops where the box ends: nothing tells her why.
void CPlayer::ClampToPlayBox() {
    fPos.z = std::clamp(fPos.z, kNearestZ, kFarthestZ);
    const PlayBox box = PlayBoxAt(fPos.z);
    fPos.x = std::min(std::max(fPos.x, box.fLeft), box.fRight);
    fPos.y = std::min(std::max(fPos.y, box.fBottom), box.fTop);
}

// The picture's half width and height in world units at her depth, less her figure's reach on each
// side. (A debug camera turned too narrow for her leaves a box whose sides cross; the clamp above
// then holds her at one of them.)
CPlayer::PlayBox CPlayer::PlayBoxAt(float z) {
    const CWorld& world = *g_pWorld;
    const kit::Vec3& eye = world.CameraPos;
    const float halfFov = world.CameraFov * 0.5f * kRadiansPerDegree;
    const float halfHeight = (z - eye.z) * Sin(halfFov) / Cos(halfFov);
    const float halfWidth = halfHeight * kScreenAspect;
    return {
        std::max(335.0f, eye.x - halfWidth - kReachLeft), std::min(465.0f, eye.x + halfWidth - kReachRight),
        std::max(238.0f, eye.y - halfHeight - kReachLow), std::min(338.0f, eye.y + halfHeight - kReachHigh)};
}

// A volley on the press, then one whenever the held time passes the interval.
void CPlayer::Fire() {
    if (KeyZPrev == 0) {
        FireVolley();
    } else if (fShotTime > kVolleyInterval) {
        FireVolley();
        fShotTime = 0.0f;
    }
    fShotTime += g_pWorld->OneFrameTime;
}

void CPlayer::FireVolley() {
    const kit::Vec3& s = scrHitPos;
    new CPlayerShot(s.x + 5.0f, s.y - 34.0f, s.z);
    new CPlayerShot(s.x + 30.0f, s.y - 9.0f, s.z);
    new CPlayerShot(s.x + 5.0f, s.y + 16.0f, s.z);
    if (KeyCNow == 1 && HasOptions()) {
        for (const CPlayerCEO* option : pCEO) {
            new CPlayerShot(option->scrPos.x, option->scrPos.y - 9.0f, option->scrPos.z);
        }
    }
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeShot, PanFromX(scrHitPos.x));
        kit::PlaySound(g_pWorld->hSeShot, kit::PlayType::Once, true);
    }
}

void CPlayer::EmitExhaust() {
    if (fEffectTime > kExhaustInterval) {
        for (int i = 0; i < 3; ++i) {
            const float y = fPos.y + 10.0f + RandRange(-2.0f, 6.0f);
            const float x = fPos.x + RandRange(-2.5f, 2.5f);
            const float angle = RandRange(0.0f, 180.0f);
            new CPlayerEffect(x, y, fPos.z + 10.0f, angle);
        }
        fEffectTime = 0.0f;
    }
    fEffectTime += g_pWorld->OneFrameTime;
}

void CPlayer::Fall() {
    const float dt = g_pWorld->OneFrameTime;
    fPos.y += fFallSpeed * dt;
    fFallSpeed = std::max(fFallSpeed - 100.0f * dt, -100.0f);
    UpdateScreenPositions();
    EmitExhaust();
}

// Places the model and refreshes the screen position, the hit point, its 10 x 10 box and the
// world's copies of the hit point.
void CPlayer::UpdateScreenPositions() {
    kit::SetModelPosition(hModel, fPos);
    kit::SetModelRotation(hModel, kFacing);
    scrPos = kit::WorldToScreen(fPos);
    VecAdd(fHitPos, fPos, kHitOffset);
    scrHitPos = kit::WorldToScreen(fHitPos);
    iHitRect[0] = static_cast<int>(scrHitPos.x - 5.0f);
    iHitRect[1] = static_cast<int>(scrHitPos.y - 5.0f);
    iHitRect[2] = static_cast<int>(scrHitPos.x + 5.0f);
    iHitRect[3] = static_cast<int>(scrHitPos.y + 5.0f);
    g_pWorld->PlayerHitPos = fHitPos;
    g_pWorld->PlayerHitScrPos = scrHitPos;
}

// ---------------------------------------------------------------------------------------------
// Options

bool CPlayer::HasOptions() const {
    return pCEO[0] != nullptr && pCEO[1] != nullptr && pCEO[2] != nullptr;
}

// The options spread while C is held and circle her line of flight once a second.
void CPlayer::UpdateOptions() {
    if (!HasOptions()) {
        return;
    }
    SpreadOptions();
    const kit::Vec3 spoke = {Cos(kOptionTilt) * fOptionRadius, Sin(kOptionTilt) * fOptionRadius, 0.0f};
    for (int k = 0; k < 3; ++k) {
        const float angle = (fOptionAngle + 120.0f * static_cast<float>(k)) * kRadiansPerDegree;
        kit::Vec3 offset;
        VecTransform(offset, spoke, kit::RotationAxisMatrix({1.0f, 0.0f, 0.0f}, angle));
        CPlayerCEO& option = *pCEO[k];
        VecAdd(option.fPos, fHitPos, offset);
        option.scrPos = kit::WorldToScreen(option.fPos);
        kit::SetModelPosition(option.hModel, option.fPos);
    }
    fOptionAngle += 360.0f * g_pWorld->OneFrameTime;
    if (fOptionAngle > 360.0f) {
        fOptionAngle -= 360.0f;
    }
}

// They are switched off only once the ring has closed completely.
void CPlayer::SpreadOptions() {
    const float change = kOptionSpreadPerSecond * g_pWorld->OneFrameTime;
    if (KeyCNow == 1) {
        fOptionRadius = std::min(fOptionRadius + change, kOptionRadiusMax);
        SetOptionsActive(1);
        return;
    }
    fOptionRadius -= change;
    if (fOptionRadius < 0.0f) {
        fOptionRadius = 0.0f;
        SetOptionsActive(0);
    }
}

void CPlayer::SetOptionsActive(int active) {
    for (CPlayerCEO* option : pCEO) {
        option->Active = active;
    }
}

// ---------------------------------------------------------------------------------------------
// Invincibility and the marker

// The model blinks between 0.7 and 0.3 opacity; the blink phase carries over to the next hit.
void CPlayer::UpdateInvincibility() {
    const float dt = g_pWorld->OneFrameTime;
    fInvincibleTime += dt;
    fBlinkTime += dt;
    if (fBlinkTime > kBlinkInterval) {
        kit::SetModelOpacity(hModel, iBlinkCount == 0 ? 0.7f : 0.3f);
        iBlinkCount = 1 - iBlinkCount;
        fBlinkTime = 0.0f;
    }
    if (fInvincibleTime > kInvincibleSeconds) {
        kit::SetModelOpacity(hModel, 1.0f);
        fInvincibleTime = 0.0f;
        Invincible = 0;
    }
}

void CPlayer::TurnMarker() {
    fMarkerAngle += g_pWorld->OneFrameTime * 360.0f;
    if (fMarkerAngle > 360.0f) {
        fMarkerAngle -= 360.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// The motion state machine: the first rule that applies takes the frame.

void CPlayer::UpdateMotion() {
    if (Dead == 1) {
        DownedMotion();
    } else if (EventDead == 1) {
        DownedMotion();
        StandUpWhenRevived();
    } else if (KeyXNow == 1) {
        LockOnMotion();
    } else if (Motion == kMotionLockOn || Motion == kMotionRelease) {
        LockOnEndMotion();
    } else if (HitMotion == 1) {
        HitReactionMotion();
    } else if (Motion == kMotionHit) {
        ChangeMotion(kMotionStand);
    } else {
        FlightMotion();
    }
}

// Downed for good, the pose loops between 10 and 30.
void CPlayer::DownedMotion() {
    if (Motion != kMotionDowned) {
        ChangeMotion(kMotionDowned);
        return;
    }
    fMotionTime += 0.75f * fMotionStep;
    if (iLife < 0 && fMotionTime >= 30.0f) {
        fMotionTime = 10.0f;
    }
}

// Revived by the shield, she lets the downed pose run out and stands straight up.
void CPlayer::StandUpWhenRevived() {
    if (Motion == kMotionDowned && iLife >= 0 && fMotionTime >= fMotionTotal) {
        AttachMotion(kMotionStand);
        EventDead = 0;
        HitMotion = 0;
    }
}

// Coming back from the release pose, the lock-on pose starts at its end.
void CPlayer::LockOnMotion() {
    HitMotion = 0;
    if (Motion == kMotionLockOn) {
        PlayMotion();
        return;
    }
    const bool fromRelease = Motion == kMotionRelease;
    ChangeMotion(kMotionLockOn);
    if (fromRelease && Motion == kMotionLockOn) {
        fMotionTime = fMotionTotal;
    }
}

// X came up: with locks held the release pose starts at once, and the sight launches this frame.
void CPlayer::LockOnEndMotion() {
    if (pSight != nullptr && pSight->CountLocks() > 0) {
        AttachMotion(kMotionRelease);
        HitMotion = 0;
        return;
    }
    if (Motion == kMotionLockOn) {
        ChangeMotion(kMotionStand);
        return;
    }
    PlayMotion();
    if (fMotionTime >= fMotionTotal) {
        AttachMotion(kMotionStand);
    }
}

void CPlayer::HitReactionMotion() {
    if (Motion != kMotionHit) {
        ChangeMotion(kMotionHit);
        return;
    }
    fMotionTime += fMotionStep;
    if (fMotionTime > fMotionTotal) {
        fMotionTime = fMotionTotal;
        HitMotion = 0;
    }
}

void CPlayer::FlightMotion() {
    if (KeyDownNow == 1) {
        PlayOrChange(kMotionDown);
    } else if (KeyUpNow == 1) {
        PlayOrChange(kMotionUp);
    } else if (KeyRightNow == 1) {
        PlayOrChange(kMotionRight);
    } else if (KeyLeftNow == 1) {
        PlayOrChange(kMotionLeft);
    } else if (KeyZNow == 1) {
        PlayOrChange(kMotionShoot);
    } else {
        PlayOrChange(kMotionStand);
    }
}

void CPlayer::PlayOrChange(int motion) {
    if (Motion == motion) {
        PlayMotion();
    } else {
        ChangeMotion(motion);
    }
}

void CPlayer::PlayMotion() {
    fMotionTime = std::min(fMotionTime + fMotionStep, fMotionTotal);
}

// Every change first runs the current motion back to its start.
void CPlayer::ChangeMotion(int motion) {
    fMotionTime -= fMotionStep;
    if (fMotionTime <= 0.0f) {
        AttachMotion(motion);
    }
}

void CPlayer::AttachMotion(int motion) {
    kit::DetachAnim(hModel, iAttach);
    iAttach = kit::AttachAnim(hModel, motion);
    Motion = motion;
    fMotionTotal = kit::AnimTotalTime(hModel, iAttach);
    fMotionTime = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CPlayer::Draw() {
    kit::SetAnimTime(hModel, iAttach, fMotionTime);
    g_pWorld->DrawFigure(hModel);
    if (ReleaseMotion == 0 && Invincible == 0 && EventDead == 0 && Dead == 0) {
        DrawHitMarker();
    }
    if (g_pWorld->DebugView == 1) {
        DrawDebugInfo();
    }
}

void CPlayer::DrawHitMarker() const {
    kit::DrawImageRotated(static_cast<int>(scrHitPos.x), static_cast<int>(scrHitPos.y), 1.0,
                          fMarkerAngle * kRadiansPerDegree, g_pWorld->hImgOruHitLoop, true);
}

void CPlayer::DrawDebugInfo() const {
    const kit::Color white = g_pWorld->ColorWhite;
    kit::DrawCircle(static_cast<int>(scrHitPos.x), static_cast<int>(scrHitPos.y), 10, white, false);
    kit::DrawTextF(5, 5, g_hFontDefault, white,
                   "Oru fPos(x=%0.1f y=%0.1f z=%0.1f) Oru scrPos(x=%0.1f y=%0.1f z=%0.1f) Motion %d %0.1f %d",
                   fPos.x, fPos.y, fPos.z, scrPos.x, scrPos.y, scrPos.z, Motion, fMotionTime, iLife);
    kit::DrawTextF(5, 15, g_hFontDefault, white,
                   "Oru fHitPos(x=%0.1f y=%0.1f z=%0.1f) HitMotion=%d Dead=%d EventDead=%d eventflag=%d "
                   "centerflag=%d",
                   fHitPos.x, fHitPos.y, fHitPos.z, HitMotion, Dead, EventDead, eventflag, centerflag);
    kit::DrawBox(iHitRect[0], iHitRect[1], iHitRect[2], iHitRect[3], white, false);
}
