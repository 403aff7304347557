// The formation's life: making its members by kind, moving rings, bursts and grids through their
// time windows, releasing members to dive, and ending with its last member.
#include "enemy/EnemyFormation.h"

#include <algorithm>
#include <iterator>

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyAttack.h"
#include "enemy/EnemyMove.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kEnemyPlaneZ = 410.0f;
constexpr float kFarZ = 1000.0f;    // where kinds 10 and 11 slide in before they approach
constexpr int kHoldPattern = 0;     // members leave their place to the formation
constexpr int kDivePattern = 10;    // a released member aims once and dives
constexpr int kRingFireAttack = 13; // the boss's firing rings: a five-bullet fan
constexpr float kGridGap = 3.0f;    // members stand this far apart, edge to edge

// The heroine's area, which a ring starts just outside of.
constexpr float kAreaLeft = 335.0f;
constexpr float kAreaRight = 465.0f;
constexpr float kAreaBottom = 238.0f;
constexpr float kAreaTop = 338.0f;

bool IsRingKind(int kind) {
    return (kind >= 1 && kind <= 4) || (kind >= 12 && kind <= 15);
}

bool IsGridKind(int kind) {
    return (kind >= 5 && kind <= 8) || kind == 10 || kind == 11;
}

// Kinds 1, 3, 12 and 14 turn one way, their partners the other.
float SpinSignOf(int kind) {
    return kind == 1 || kind == 3 || kind == 12 || kind == 14 ? 1.0f : -1.0f;
}

// Kinds 5, 7 and 10 lay their columns out toward larger x, the others toward smaller x.
float ColumnDirectionOf(int kind) {
    return kind == 5 || kind == 7 || kind == 10 ? 1.0f : -1.0f;
}

} // namespace

CEnemyFormation::CEnemyFormation(const kit::Vec3& pos, int kind, int type, int count, int countX, int countY)
    : CEnemy(pos, nullptr, type, kHoldPattern), iFormKind(kind), iCountX(std::max(countX, 0)),
      iCountY(std::max(countY, 0)), iRingCount(std::clamp(count, 0, kMaxMembers)) {
    fPos = pos;
    iScoreFlag = 0;
    iHitEnable = 0;
    iLockEnable = 0;
    if (static_cast<long long>(iCountX) * iCountY > kMaxMembers) {
        iCountX = 4;
        iCountY = 4;
    }
    if (IsRingKind(kind)) {
        BuildRing();
    } else if (kind == kBurst) {
        BuildBurst();
    } else if (IsGridKind(kind)) {
        BuildGrid();
    }
}

// The members live on in the enemy list; none may keep pointing here.
CEnemyFormation::~CEnemyFormation() {
    for (CEnemy01*& member : pMember) {
        if (member != nullptr) {
            member->pFormation = nullptr;
            member = nullptr;
        }
    }
}

CEnemy01* CEnemyFormation::AddMember(const kit::Vec3& at) {
    CEnemy01* member = new CEnemy01(at, this, iType, kHoldPattern);
    pMember[iMemberCount] = member;
    iMemberCount += 1;
    return member;
}

int CEnemyFormation::CountMembers() const {
    return static_cast<int>(std::count_if(std::begin(pMember), std::end(pMember),
                                          [](const CEnemy01* member) { return member != nullptr; }));
}

void CEnemyFormation::ForgetMember(const CEnemy* member) {
    for (CEnemy01*& slot : pMember) {
        if (slot == member) {
            slot = nullptr;
        }
    }
}

void CEnemyFormation::PutOnRing(CEnemy01& member, float radius) const {
    const float a = fRingAngle * kRadiansPerDegree;
    member.fPos = {fPos.x + Cos(a) * radius, fPos.y + Sin(a) * radius, kEnemyPlaneZ};
    member.UpdateScreenPos();
}

// The angle comes round a full turn per call, empty slots included; only the spin moves the ring.
void CEnemyFormation::PlaceRing(bool withSize) {
    const float step = 360.0f / static_cast<float>(iMemberCount);
    for (int i = 0; i < iMemberCount; ++i) {
        if (pMember[i] != nullptr) {
            PutOnRing(*pMember[i], fRingRadius + (withSize ? pMember[i]->fSize : 0.0f));
        }
        fRingAngle += step;
    }
}

void CEnemyFormation::ReleaseOne() {
    for (CEnemy01* member : pMember) {
        if (member != nullptr && member->pMove->iPattern != kDivePattern) {
            member->pMove->BecomeDiver();
            fReleaseTimer = 0.0f;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Making the members

// The ring starts just outside the farthest corner of the heroine's area and closes in one second.
void CEnemyFormation::BuildRing() {
    fSpin = 180.0f;
    fRadiusLimit = iFormKind == 1 || iFormKind == 2 || iFormKind == 12 || iFormKind == 13 ? 30.0f : 20.0f;
    if (fPos.x < 0.0f) {
        fPos.x = g_pWorld->PlayerHitPos.x;
        fPos.y = g_pWorld->PlayerHitPos.y;
    }
    const float dx = std::max(kAreaRight - fPos.x, fPos.x - kAreaLeft);
    const float dy = std::max(kAreaTop - fPos.y, fPos.y - kAreaBottom);
    const float reach = Sqrt(dx * dx + dy * dy);
    for (int i = 0; i < iRingCount; ++i) {
        CEnemy01* member = AddMember(fPos);
        if (member != nullptr) {
            PutOnRing(*member, reach + member->fSize);
            member->iNoEscape = 1;
            if (iFormKind >= 12) {
                member->pAttack->ChangeAttackKind(kRingFireAttack);
            }
        }
        fRingAngle += 360.0f / static_cast<float>(iRingCount);
    }
    // Members share the formation's type code, and so its body size.
    fStartRadius = reach + fSize;
    fRingRadius = fStartRadius;
    fRadiusSpeed = fStartRadius - fRadiusLimit;
}

// Eight members stacked at the centre, whatever the count asked for.
void CEnemyFormation::BuildBurst() {
    fSpin = 240.0f;
    fRadiusLimit = 15.0f;
    fRingRadius = 0.0f;
    fRadiusSpeed = 15.0f;
    for (int i = 0; i < 8; ++i) {
        AddMember(fPos);
        fRingAngle += 45.0f;
    }
}

void CEnemyFormation::BuildGrid() {
    const bool distant = iFormKind == 10 || iFormKind == 11;
    if (distant) {
        fSpeedX = iFormKind == 10 ? -300.0f : 300.0f;
        fPos.x = iFormKind == 10 ? 600.0f : 200.0f;
        fPos.z = kFarZ;
        fPos.y = fPos.y >= 315.0f ? 315.0f : std::max(fPos.y, 270.0f);
    } else if (iFormKind == 7 || iFormKind == 8) {
        fSpeedX = iFormKind == 7 ? -100.0f : 100.0f;
    }
    const kit::Vec3 birthPlace = fPos;
    for (int i = 0; i < iCountX * iCountY; ++i) {
        CEnemy01* member = AddMember(birthPlace);
        if (member != nullptr && distant) {
            // Far away it can be neither hit, locked nor lost.
            member->fPos.z = kFarZ;
            member->iHitEnable = 0;
            member->iLockEnable = 0;
            member->iInView = 0;
            member->iNoEscape = 1;
        }
    }
    if (distant) {
        LayOutGrid(fPos.x, kFarZ);
        return;
    }
    const float originX = iFormKind == 5   ? fSize + 475.0f
                          : iFormKind == 6 ? 335.0f - fSize
                          : iFormKind == 7 ? fSize + 475.0f
                                           : fSize + 335.0f;
    fPos.x = originX;
    LayOutGrid(originX, kEnemyPlaneZ);
}

// Member k stands in column k / countY and row k % countY, the first row on top.
void CEnemyFormation::LayOutGrid(float originX, float depth) {
    const float direction = ColumnDirectionOf(iFormKind);
    for (int k = 0; k < iMemberCount; ++k) {
        CEnemy01* member = pMember[k];
        if (member == nullptr) {
            continue;
        }
        const float pitch = 2.0f * member->fSize + kGridGap;
        const float column = static_cast<float>(k / iCountY);
        const float row = static_cast<float>(k % iCountY);
        member->fPos.x = originX + direction * column * pitch;
        member->fPos.y = fPos.y + (fSize + kGridGap) * static_cast<float>(iCountY - 1) - row * pitch;
        member->fPos.z = depth;
        member->UpdateScreenPos();
    }
}

// ---------------------------------------------------------------------------------------------
// Moving the members

int CEnemyFormation::Move() {
    if (CountMembers() == 0) {
        return 0;
    }
    if (IsRingKind(iFormKind)) {
        MoveRing(SpinSignOf(iFormKind));
    } else if (iFormKind == kBurst) {
        MoveBurst();
    } else if (iFormKind == 5 || iFormKind == 6) {
        DriftGrid(iFormKind == 5 ? -1.0f : 1.0f);
    } else if (iFormKind == 7 || iFormKind == 8) {
        SlideAndRelease(iFormKind == 7 ? 2.0f : -2.5f);
    } else {
        SlideAtDistance(iFormKind == 10 ? 4.4f : -4.4f);
    }
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

// Closing for six seconds, then opening again.
void CEnemyFormation::MoveRing(float spinSign) {
    if (fTime < 6.0f) {
        CloseRing(spinSign);
    } else {
        OpenRing(spinSign);
    }
}

// The boss's rings start firing after their first second and never stop.
void CEnemyFormation::CloseRing(float spinSign) {
    const float dt = g_pWorld->OneFrameTime;
    if (iFormKind >= 12 && fTime > 1.0f) {
        for (CEnemy01* member : pMember) {
            if (member != nullptr && member->pAttack->iFiring == 0) {
                member->pAttack->StartAttack();
            }
        }
    }
    PlaceRing(true);
    fRingAngle += spinSign * fSpin * dt;
    fRingRadius = std::max(fRingRadius - fRadiusSpeed * dt, fRadiusLimit);
}

// Once wider than at the start, the members may leave like any enemy.
void CEnemyFormation::OpenRing(float spinSign) {
    const float dt = g_pWorld->OneFrameTime;
    PlaceRing(true);
    fRingAngle += spinSign * fSpin * dt;
    fRingRadius += fRadiusSpeed * dt;
    if (fRingRadius <= fStartRadius) {
        return;
    }
    for (CEnemy01* member : pMember) {
        if (member != nullptr) {
            member->iNoEscape = 0;
            member->iInView = 1;
        }
    }
}

// Wait stacked, open to radius 15 while turning, stop turning, then one dives every half second.
void CEnemyFormation::MoveBurst() {
    const float dt = g_pWorld->OneFrameTime;
    if (fTime < 0.5f) {
        return;
    }
    if (fTime < 1.5f) {
        PlaceRing(false);
        fRingAngle += fSpin * dt;
        fRingRadius = std::min(fRingRadius + 2.0f * fRadiusSpeed * dt, fRadiusLimit);
    } else if (fTime < 3.0f) {
        PlaceRing(false);
        fRingAngle += fSpin * dt;
        fSpin = std::max(fSpin - 240.0f * dt, 0.0f);
    } else {
        ReleaseEvery(0.5f);
    }
}

// 25 units a second sideways while bobbing with a two-second period; members leave by escaping.
void CEnemyFormation::DriftGrid(float direction) {
    const float dt = g_pWorld->OneFrameTime;
    const float bob = Sin(fRingAngle * kRadiansPerDegree) * 10.0f * dt;
    for (CEnemy01* member : pMember) {
        if (member != nullptr) {
            member->fPos.x += direction * 25.0f * dt;
            member->fPos.y += bob;
            member->UpdateScreenPos();
        }
    }
    fRingAngle += 180.0f * dt;
    if (fRingAngle > 360.0f) {
        fRingAngle -= 360.0f;
    }
}

void CEnemyFormation::ShiftMembersX() {
    const float dt = g_pWorld->OneFrameTime;
    for (CEnemy01* member : pMember) {
        if (member != nullptr) {
            member->fPos.x += fSpeedX * dt;
            member->UpdateScreenPos();
        }
    }
}

// The speed changes by a fixed step per frame, not per second, and stops at zero.
bool CEnemyFormation::BrakeSlide(float speedStep) {
    fSpeedX += speedStep;
    if (fSpeedX * speedStep > 0.0f) {
        fSpeedX = 0.0f;
        return true;
    }
    return false;
}

// Slide in and stop for five seconds, then one member dives every 0.2 s.
void CEnemyFormation::SlideAndRelease(float speedStep) {
    if (fTime < 5.0f) {
        ShiftMembersX();
        BrakeSlide(speedStep);
    } else {
        ReleaseEvery(0.2f);
    }
}

// Slide in far away until the slide stops (two seconds at most), fly into the play plane, and from
// four seconds on release one member every 0.2 s.
void CEnemyFormation::SlideAtDistance(float speedStep) {
    if (fTime < 2.0f) {
        ShiftMembersX();
        if (BrakeSlide(speedStep)) {
            fTime = 2.0f;
        }
    } else if (fTime > 2.0f && fTime < 4.0f) {
        Approach();
    } else if (fTime >= 4.0f) {
        ReleaseEvery(0.2f);
    }
}

// A member that reaches the play plane becomes an ordinary target.
void CEnemyFormation::Approach() {
    fPos.z -= 1000.0f * g_pWorld->OneFrameTime;
    for (CEnemy01* member : pMember) {
        if (member == nullptr) {
            continue;
        }
        member->fPos.z = fPos.z;
        if (member->fPos.z <= kEnemyPlaneZ) {
            member->fPos.z = kEnemyPlaneZ;
            member->iHitEnable = 1;
            member->iLockEnable = member->TensDigit() != 0 ? 1 : 0;
            member->iInView = 1;
            member->iNoEscape = 0;
        }
        member->UpdateScreenPos();
    }
    fPos.z = std::max(fPos.z, kEnemyPlaneZ);
}

void CEnemyFormation::ReleaseEvery(float interval) {
    if (fReleaseTimer > interval) {
        ReleaseOne();
    }
    fReleaseTimer += g_pWorld->OneFrameTime;
}
