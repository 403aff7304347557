// The attack of one enemy: its kind, whether it fires, and the volleys of bullets and homing lasers
// it sends toward the heroine's hit point on screen.
#pragma once

#include <initializer_list>

class CEnemy01;

class CEnemyAttack {
public:
    CEnemyAttack(CEnemy01* owner, int kind);

    void StartAttack();
    void StopAttack();
    void ChangeAttackKind(int kind);
    void FireOnce();
    void Update();

    float fSweep = 0.0f;
    float fShotTime = 0.0f;
    float fLaserTimeA = 0.0f;
    float fLaserTimeB = 0.0f;
    int iKind;
    int iFiring = 0;
    int iFireOnce = 0;
    int iFirst = 0;
    CEnemy01* pOwner;

private:
    void FireWhileFiring(float aim);
    void FireMainVolley(float aim);
    void FireOneOffVolley(float aim);
    void FireLaserRhythms(float aim);
    void FireRing(bool spinning, bool staggered);
    void FireSweep(float aim);
    void FireWideSweep(float aim);
    void FireDenseRing(float aim);
    void FireLasers(float aim, std::initializer_list<float> offsets, int segments, int type);

    void B01(float speed, float angle) const;
    void B02(float speed, float angle) const;
    void L(float angle, int segments, int type) const;
};
