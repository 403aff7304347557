// The reflected laser: its segments stacked at the mirror point, the head flying straight and the
// followers stepping into its path, the head's hits, and the end once every segment is off screen.
#include "weapon/ReflectHomingLaserList.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/World.h"
#include "enemy/Enemy.h"
#include "task/Maths.h"
#include "weapon/ReflectHomingLaser.h"
#include "weapon/ReflectShot.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr int kSegments = 15;
constexpr float kStartSpeed = 200.0f;
constexpr float kTopSpeed = 700.0f;
constexpr float kMargin = 20.0f;

bool OffScreen(const kit::Vec3& p) {
    return p.x < -kMargin || p.y < -kMargin || p.x > 800.0f + kMargin || p.y > 600.0f + kMargin;
}

} // namespace

CReflectHomingLaserList::CReflectHomingLaserList(const kit::Vec3& pos, const kit::Vec3& velocity)
    : CShot(g_pWorld->pShotList), fSpeed(600.0f), fStartPos(pos) {
    const float heading = std::atan2(velocity.y, velocity.x) * 180.0f / 3.1415927f;
    pAnchor = new CReflectHomingLaser(pos, heading);
    pAnchor->pPrevSeg = pAnchor;
    pAnchor->pNextSeg = pAnchor;
    pHead = pAnchor;
    if (g_pWorld->SoundOn == 1) {
        kit::SetSoundPan(g_pWorld->hSeHomingLaser01, PanFromX(pos.x));
        kit::PlaySound(g_pWorld->hSeHomingLaser01, kit::PlayType::Once, true);
    }
    for (int i = 0; i < kSegments; ++i) {
        AddSegment(pos, heading);
    }
    pHead = pAnchor->pNextSeg;
    pHead->iCanHit = 1;
    fSpeed = kStartSpeed;
}

// New segments go right after the anchor, so the last one made leads.
void CReflectHomingLaserList::AddSegment(const kit::Vec3& pos, float heading) {
    CReflectHomingLaser* segment = new CReflectHomingLaser(pos, heading);
    segment->pPrevSeg = pAnchor;
    segment->pNextSeg = pAnchor->pNextSeg;
    pAnchor->pNextSeg->pPrevSeg = segment;
    pAnchor->pNextSeg = segment;
}

int CReflectHomingLaserList::Move() {
    const float dt = g_pWorld->OneFrameTime;
    Advance(dt);
    fSpeed = std::min(fSpeed + 1000.0f * dt, kTopSpeed);
    if (pHead->iCanHit == 1) {
        CEnemy* enemy = CEnemy::FirstTouching(pHead->iHitRect);
        if (enemy != nullptr) {
            CReflectShot::StrikeReflected(*enemy, fStartPos.x);
        }
    }
    fAge += dt;
    if (AllOffScreen()) {
        End();
        return 0;
    }
    return 1;
}

// The head flies straight on; each follower takes the place and heading its predecessor had, so the
// first follower lies on the head.
void CReflectHomingLaserList::Advance(float dt) {
    CReflectHomingLaser& head = *pHead;
    head.fPrevAngle = head.HomingAngle;
    head.fSegSpeed = fSpeed;
    const float a = head.HomingAngle * kRadiansPerDegree;
    head.fPos.x += Cos(a) * head.fSegSpeed * dt;
    head.fPos.y += Sin(a) * head.fSegSpeed * dt;
    head.fPrevPos = head.fPos;
    head.UpdateHitRect();
    for (CReflectHomingLaser* follower = head.pNextSeg; follower != pAnchor; follower = follower->pNextSeg) {
        const CReflectHomingLaser& leader = *follower->pPrevSeg;
        follower->fPrevAngle = follower->HomingAngle;
        follower->fPrevPos = follower->fPos;
        follower->HomingAngle = leader.fPrevAngle;
        follower->fPos = leader.fPrevPos;
        follower->UpdateHitRect();
    }
}

bool CReflectHomingLaserList::AllOffScreen() const {
    for (const CReflectHomingLaser* s = pAnchor->pNextSeg; s != pAnchor; s = s->pNextSeg) {
        if (!OffScreen(s->fPos)) {
            return false;
        }
    }
    return true;
}

// The segments and the anchor end in this same pass of the shot list.
void CReflectHomingLaserList::End() {
    CReflectHomingLaser* segment = pAnchor;
    do {
        segment->iAlive = 0;
        segment = segment->pNextSeg;
    } while (segment != pAnchor);
}

void CReflectHomingLaserList::Draw() {
    for (const CReflectHomingLaser* s = pAnchor->pPrevSeg; s != pAnchor; s = s->pPrevSeg) {
        kit::DrawImageRotated(static_cast<int>(s->fPos.x), static_cast<int>(s->fPos.y), 1.0,
                              s->HomingAngle * kRadiansPerDegree, g_pWorld->hImgReflectLaser, true);
    }
    if (g_pWorld->DebugView == 1) {
        DrawDebug();
    }
}

void CReflectHomingLaserList::DrawDebug() const {
    for (const CReflectHomingLaser* s = pAnchor->pPrevSeg; s != pAnchor; s = s->pPrevSeg) {
        const kit::Color colour = s->iCanHit == 1 ? g_pWorld->ColorWhite : g_pWorld->ColorGreen;
        kit::DrawBox(s->iHitRect[0], s->iHitRect[1], s->iHitRect[2], s->iHitRect[3], colour, false);
    }
    kit::DrawTextF(10, 550, g_hFontDefault, g_pWorld->ColorWhite, "HomingAngle=%0.1f", pHead->HomingAngle);
    kit::DrawTextF(10, 565, g_hFontDefault, g_pWorld->ColorWhite, "ffFai=%0.1f", ffFai);
}
