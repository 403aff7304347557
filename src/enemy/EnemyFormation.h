// A formation: an invisible enemy that makes up to twenty members and moves them as a ring that
// closes on the heroine and opens again, as a burst that spreads and lets them dive one by one, or
// as a grid that drifts, or slides in, stops and releases them.
#pragma once

#include "enemy/Enemy.h"

class CEnemy01;

class CEnemyFormation : public CEnemy {
public:
    static constexpr int kMaxMembers = 20;
    static constexpr int kBurst = 9;

    // x below 0 centres a ring on the heroine. count is the ring's size; countX, countY a grid's.
    CEnemyFormation(const kit::Vec3& pos, int kind, int type, int count, int countX, int countY);
    ~CEnemyFormation() override;
    int Move() override;

    int CountMembers() const;
    // Puts every member on the ring around fPos; withSize adds each member's radius.
    void PlaceRing(bool withSize);
    // The lowest member still holding its place dives at the heroine.
    void ReleaseOne();
    // A member that goes empties its own slot, whatever ends it.
    void ForgetMember(const CEnemy* member);

    int iFormKind;
    int iMemberCount = 0;
    int iCountX;
    int iCountY;
    int iRingCount;
    float fRingAngle = 0.0f;
    float fTime = 0.0f;
    float fReleaseTimer = 0.0f;
    float fStartRadius = 0.0f;
    float fRingRadius = 0.0f;
    float fRadiusLimit = 0.0f;
    float fRadiusSpeed = 0.0f;
    float fSpin = 180.0f;
    CEnemy01* pMember[kMaxMembers] = {};

private:
    CEnemy01* AddMember(const kit::Vec3& at);
    void PutOnRing(CEnemy01& member, float radius) const;

    void BuildRing();
    void BuildBurst();
    void BuildGrid();
    void LayOutGrid(float originX, float depth);

    void MoveRing(float spinSign);
    void CloseRing(float spinSign);
    void OpenRing(float spinSign);
    void MoveBurst();
    void DriftGrid(float direction);
    void ShiftMembersX();
    // True on the frame the slide comes to rest.
    bool BrakeSlide(float speedStep);
    void SlideAndRelease(float speedStep);
    void SlideAtDistance(float speedStep);
    void Approach();
    void ReleaseEvery(float interval);
};
