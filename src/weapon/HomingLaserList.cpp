// The homing laser: firing with its segments stacked at the muzzle, steering the head by type, the
// followers stepping into the head's recent path, losing the head on a hit, being eaten from the
// front after a shield contact, and ending once every segment is off screen.
#include "weapon/HomingLaserList.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/World.h"
#include "task/Maths.h"
#include "weapon/HomingLaser.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kStartSpeed = 600.0f; // pixels per second
constexpr float kTopSpeed = 700.0f;   // what every accelerating laser settles at
constexpr float kOffScreenMargin = 20.0f;
constexpr int kHeadKind = 2; // the bullet kind that marks a laser's head for the shield

constexpr int kTightHomer = 0; // slows, turns hard, then speeds up and stops turning
constexpr int kStraight = 1;   // never turns, speeds up
constexpr int kAimOnce = 2;    // aims at the heroine once, then speeds up
constexpr int kSteadyHomer = 99;

bool OffScreen(const kit::Vec3& p) {
    return p.x < -kOffScreenMargin || p.y < -kOffScreenMargin || p.x > 800.0f + kOffScreenMargin ||
           p.y > 600.0f + kOffScreenMargin;
}

} // namespace

CHomingLaserList::CHomingLaserList(const kit::Vec3& pos, float speed, float angle, int segments, int type)
    : CBullet(pos, speed, angle) {
    fSpeed = kStartSpeed;
    iCanHit = 0;
    pAnchor = new CHomingLaser(pos, speed, angle);
    pAnchor->pPrevSeg = pAnchor;
    pAnchor->pNextSeg = pAnchor;
    pHead = pAnchor;
    PlayFiringSound(pos.x);
    for (int i = 0; i < segments; ++i) {
        AddSegment(pos, speed, angle);
    }
    pHead = pAnchor->pNextSeg;
    ArmHead(angle);
    SetUpType(type);
}

// New segments go right after the anchor, so the last one made leads.
void CHomingLaserList::AddSegment(const kit::Vec3& pos, float speed, float angle) {
    CHomingLaser* segment = new CHomingLaser(pos, speed, angle);
    segment->pPrevSeg = pAnchor;
    segment->pNextSeg = pAnchor->pNextSeg;
    pAnchor->pNextSeg->pPrevSeg = segment;
    pAnchor->pNextSeg = segment;
}

// Only the head can hit, and the shield knows it by its kind and reflects it.
void CHomingLaserList::ArmHead(float angle) {
    const float a = angle * kRadiansPerDegree;
    pHead->iCanHit = 1;
    pHead->iKind = kHeadKind;
    pHead->iReflectable = 1;
    pHead->fVel[0] = Cos(a) * kStartSpeed;
    pHead->fVel[1] = Sin(a) * kStartSpeed;
}

void CHomingLaserList::SetUpType(int type) {
    iType = type;
    switch (type) {
    case kTightHomer:
        fSpeed = 600.0f;
        iHoming = 1;
        ffFai = 2.0f;
        break;
    case kStraight:
        fSpeed = 200.0f;
        break;
    case kAimOnce:
        fSpeed = 300.0f;
        iAimed = 0;
        break;
    case kSteadyHomer:
        fSpeed = 600.0f;
        iHoming = 1;
        break;
    default:
        fSpeed = 600.0f;
        break;
    }
}

void CHomingLaserList::PlayFiringSound(float x) const {
    if (g_pWorld->SoundOn != 1) {
        return;
    }
    kit::SetSoundPan(g_pWorld->hSeHomingLaser01, PanFromX(x));
    kit::PlaySound(g_pWorld->hSeHomingLaser01, kit::PlayType::Once, true);
}

int CHomingLaserList::Move() {
    if (pAnchor == nullptr) {
        return 0;
    }
    if (HeadWasHit()) {
        LoseHead();
        if (iBreakChain == 1) {
            return EatNextSegment();
        }
    }
    Steer();
    fAge += g_pWorld->OneFrameTime;
    return AllOffScreen() ? End() : 1;
}

// A hit on the anchor, which leads only a laser without segments, has no effect.
bool CHomingLaserList::HeadWasHit() const {
    return pHead != pAnchor && pHead->iHit == 1;
}

// The chain steps up one place along its path and the head is let go: its own Move then ends it.
void CHomingLaserList::LoseHead() {
    if (pHead->iBreakChain == 1) {
        iBreakChain = 1;
    }
    pHead->HandOn();
    for (CHomingLaser* follower = pHead->pNextSeg; follower != pAnchor; follower = follower->pNextSeg) {
        follower->Follow(*follower->pPrevSeg);
    }
    CHomingLaser* lost = pHead;
    pAnchor->pNextSeg = lost->pNextSeg;
    lost->pNextSeg->pPrevSeg = pAnchor;
    lost->pPrevSeg = nullptr;
    lost->pNextSeg = nullptr;
    lost->iAlive = 0;
    pHead = pAnchor->pNextSeg;
}

// Eaten by the shield: one segment a frame from the front, the anchor last; no steering meanwhile.
int CHomingLaserList::EatNextSegment() {
    if (pHead == pAnchor) {
        pAnchor->iAlive = 0;
        return 0;
    }
    pHead->iHit = 1;
    return 1;
}

void CHomingLaserList::Steer() {
    pHead->HandOn();
    SteerHead();
    AdvanceHead();
    FollowHead();
    ScheduleSpeedAndTurn();
}

void CHomingLaserList::SteerHead() {
    if (iHoming != 1) {
        return;
    }
    if (iType == kTightHomer || iType == kSteadyHomer) {
        int turned = 0;
        pHead->HomingAngle = TurnToward(pHead->fPos, fSpeed, pHead->HomingAngle, fTurnStep, &turned);
        if (iType == kSteadyHomer) {
            ffFai = pHead->HomingAngle - pHead->fPrevAngle;
        }
    } else if (iType == kAimOnce) {
        pHead->HomingAngle = AimAt(pHead->fPos);
        iHoming = 0;
        iAimed = 1;
    }
}

// The first follower then lands exactly on the head, with the head's previous heading.
void CHomingLaserList::AdvanceHead() {
    const float dt = g_pWorld->OneFrameTime;
    const float a = pHead->HomingAngle * kRadiansPerDegree;
    pHead->fSegSpeed = fSpeed;
    pHead->fPos.x += Cos(a) * pHead->fSegSpeed * dt;
    pHead->fPos.y += Sin(a) * pHead->fSegSpeed * dt;
    pHead->fVel[0] = Cos(a) * fSpeed;
    pHead->fVel[1] = Sin(a) * fSpeed;
    pHead->fPrevPos = pHead->fPos;
    pHead->UpdateSegmentRect();
}

void CHomingLaserList::FollowHead() {
    for (CHomingLaser* follower = pHead->pNextSeg; follower != pAnchor; follower = follower->pNextSeg) {
        follower->Follow(*follower->pPrevSeg);
    }
}

// Uses the age before this frame's step.
void CHomingLaserList::ScheduleSpeedAndTurn() {
    const float dt = g_pWorld->OneFrameTime;
    switch (iType) {
    case kTightHomer:
        ScheduleHomer();
        break;
    case kStraight:
        fSpeed = std::min(fSpeed + 1000.0f * dt, kTopSpeed);
        break;
    case kAimOnce:
        ScheduleAimer();
        break;
    default:
        break;
    }
}

// Time windows of the tight homer: brake and turn hard, then speed up, then stop turning.
void CHomingLaserList::ScheduleHomer() {
    const float dt = g_pWorld->OneFrameTime;
    if (fAge < 0.6f) {
        fSpeed = std::max(fSpeed - 2000.0f * dt, 100.0f);
        fTurnStep = std::max(fTurnStep - 10.0f * dt, 1.5f);
    } else if (fAge < 1.3f) {
        fSpeed = std::min(fSpeed + 1000.0f * dt, kTopSpeed);
        fTurnStep = std::min(fTurnStep + 15.0f * dt, 2.0f);
    } else {
        fTurnStep = std::max(fTurnStep - dt, 0.0f);
    }
}

// The aim is asked for between 0.3 and 0.5 s and taken on the following frame.
void CHomingLaserList::ScheduleAimer() {
    if (fAge > 0.3f && fAge < 0.5f && iAimed == 0) {
        iHoming = 1;
    }
    if (fAge >= 0.5f) {
        fSpeed = std::min(fSpeed + 1000.0f * g_pWorld->OneFrameTime, kTopSpeed);
    }
}

// True also when no segment is left behind the anchor.
bool CHomingLaserList::AllOffScreen() const {
    for (const CHomingLaser* segment = pAnchor->pNextSeg; segment != pAnchor; segment = segment->pNextSeg) {
        if (!OffScreen(segment->fPos)) {
            return false;
        }
    }
    return true;
}

// The laser and its segments end in this same pass: the laser was linked before them.
int CHomingLaserList::End() {
    for (CHomingLaser* segment = pAnchor->pNextSeg; segment != pAnchor; segment = segment->pNextSeg) {
        segment->iAlive = 0;
    }
    pAnchor->iAlive = 0;
    return 0;
}

// From the tail to the head, so the head lies on top; the anchor is never drawn.
void CHomingLaserList::Draw() {
    if (pAnchor == nullptr) {
        return;
    }
    for (const CHomingLaser* segment = pAnchor->pPrevSeg; segment != pAnchor; segment = segment->pPrevSeg) {
        kit::DrawImageRotated(static_cast<int>(segment->fPos.x), static_cast<int>(segment->fPos.y), 1.0,
                              segment->HomingAngle * kRadiansPerDegree, g_pWorld->hImgLaser, true);
    }
    if (g_pWorld->DebugView == 1) {
        DrawDebug();
    }
}

void CHomingLaserList::DrawDebug() const {
    for (const CHomingLaser* segment = pAnchor->pPrevSeg; segment != pAnchor; segment = segment->pPrevSeg) {
        const kit::Color colour = segment->iCanHit == 1 ? g_pWorld->ColorWhite : g_pWorld->ColorGreen;
        kit::DrawBox(segment->iHitRect[0], segment->iHitRect[1], segment->iHitRect[2], segment->iHitRect[3],
                     colour, false);
    }
    kit::DrawTextF(10, 550, g_hFontDefault, g_pWorld->ColorWhite, "HomingAngle=%0.1f", pHead->HomingAngle);
    kit::DrawTextF(10, 565, g_hFontDefault, g_pWorld->ColorWhite, "ffFai=%0.1f", ffFai);
}
