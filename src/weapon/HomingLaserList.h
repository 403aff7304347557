// An enemy homing laser as a whole: the ring of segments it owns, the head that steers by the
// laser's type, the chain that follows the head's path, its end off screen or eaten by the shield.
#pragma once

#include "effect/Bullet.h"

class CHomingLaser;

class CHomingLaserList : public CBullet {
public:
    // pos is a screen position; angle in degrees; segments behind the anchor; type 0, 1, 2 or 99.
    CHomingLaserList(const kit::Vec3& pos, float speed, float angle, int segments, int type);
    int Move() override;
    void Draw() override;

    CHomingLaser* pAnchor = nullptr;
    CHomingLaser* pHead = nullptr;
    int iType = 0;
    int iHoming = 0;
    int iAimed = 0;
    float fAge = 0.0f;
    float fTurnStep = 10.0f;
    float ffFai = 0.0f;

private:
    void AddSegment(const kit::Vec3& pos, float speed, float angle);
    void ArmHead(float angle);
    void SetUpType(int type);
    void PlayFiringSound(float x) const;

    bool HeadWasHit() const;
    void LoseHead();
    int EatNextSegment();
    void Steer();
    void SteerHead();
    void AdvanceHead();
    void FollowHead();
    void ScheduleSpeedAndTurn();
    void ScheduleHomer();
    void ScheduleAimer();
    bool AllOffScreen() const;
    int End();
    void DrawDebug() const;
};
