// The base of everything the heroine can shoot: position and its screen projection, hit area, hit
// points, score, colour, the lock-on bookkeeping and the links to its formation and marker.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CEnemyAttack;
class CEnemyFormation;
class CEnemyGauge;
class CEnemyLockOnTarget;
class CEnemyMove;

class CEnemy : public CMover {
public:
    // Every enemy sits on the plane z = 410; the z of pos is ignored.
    CEnemy(const kit::Vec3& pos, CEnemyFormation* pFormation, int iType, int iPattern);
    ~CEnemy() override;

    void UpdateScreenPos();
    // Clears every lock, missile and marker aimed at this enemy.
    void ReleaseLocks();
    // Clears only the lock-on sight's locks on this enemy.
    void ReleaseSightLocks();
    void SetAttackKind();
    // The first enemy in list order that can be hit and whose hit rectangle overlaps rect
    // (left, top, right, bottom; strict on every side), or null.
    static CEnemy* FirstTouching(const int rect[4]);

    int TensDigit() const { return (iType / 10) % 10; }
    int UnitsDigit() const { return iType % 10; }

    kit::Vec3 fPos;
    kit::Vec3 scrPos;
    kit::Vec3 scrHitPos;
    int iScoreFlag = 1;
    int iHitFlash = 0;
    int iHitEnable = 1;
    int iLockEnable = 1;
    int iInView = 0;
    int iNoEscape = 0;
    int iLockFreed = 0;
    int iHoldsScript = 0; // this mid-boss or boss is counted in the stage script's hold
    int iStageLine;       // the stage file line that brought it, 0 for none: for the trace
    float fLockWait = -1.0f;
    int iPattern;
    int iCount = 0;
    int iLockMax = 0;
    int iLockNum = 0;
    int iColor = 0;
    int iType;
    int iAttack = 0;
    int iScore = 100;
    int iBonusIndex = 0;
    float fSize = 0.0f;
    float fHitSize = 0.0f;
    float fHP = 0.0f;
    float fSpeedX = 0.0f;
    float fSpeedY = 0.0f;
    float fDeadTime = 0.0f;
    float fExplodeTime = 0.0f;
    int iHitRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    CEnemyFormation* pFormation;
    CEnemyLockOnTarget* pLockOnTarget = nullptr;
    CEnemyAttack* pAttack = nullptr;
    CEnemyMove* pMove = nullptr;
    CEnemyGauge* pGauge = nullptr;

private:
    void ApplySizeClass();
    void ApplyStanding();
    void SetBossHitPoints(float hp);
    void ReleaseSideWinders();
    void ReleaseLockOnTarget();
};
