// The movement pattern of one enemy: the set-up that places it and the per-frame steps that move it
// and switch its attack on and off.
#pragma once

class CEnemy01;

class CEnemyMove {
public:
    // The play area on the enemy plane.
    static constexpr float kAreaLeft = 335.0f;
    static constexpr float kAreaRight = 475.0f;
    static constexpr float kAreaBottom = 240.0f;
    static constexpr float kAreaTop = 350.0f;

    CEnemyMove(CEnemy01* owner, int pattern);
    void Update();

    // The shared steps of the patterns.
    void Step();
    void PeriodicFire();
    void AimAtPlayer();
    void Chase(float cap);
    void StartAttack();
    void StopAttack();
    // A formation's diving member, or a wandering piece whose time is up: aim and dash once.
    void BecomeDiver();

    float fTurnAngle = 0.0f;
    float fPlayerAngle = 0.0f;
    float fWave = 0.0f;
    float fTime = 0.0f;
    float fFireClock = 0.0f;
    float fWanderLimit = 0.0f;
    float fTurnTime = 0.0f;
    float fBrake = 0.0f;
    float fSpeed = 0.0f;
    int iPattern;
    int iFireCount = 0;
    int iLoop = 0;
    int iAim = 0;
    int iBounce = 0;
    CEnemy01* pOwner;

    // What a change of the final boss's stage sets.
    struct BossStage {
        int pattern;
        float hp;
        int snap; // the gauge shows the hit points at once
        float x;  // it heads for (x, 300) in one second
        float size, hitSize;
        int debris;
    };

private:
    void SetUp();
    void EnterFromHighX();
    void EnterFromLowX();
    void TakeRandomHeight();
    void RunPattern(float t);
    void Brake(float t, float sign);
    void SlideInAndChase(float t, float attackFrom);
    void SlideInBlinking(float t);
    void SlideInAndCharge(float t);
    void Sway(float t);
    void Wander();
    void Dive(float t);
    void Wave(float direction);
    void Drift();
    void MoveAgainstSpeeds();
    void BounceInBox();

    // The timelines: 100 and 101 for anyone, 102 to 109 the final boss's stages.
    static bool IsTimeline(int pattern);
    void SetUpTimeline();
    void RunTimeline(float t);
    void FireKind(int kind);
    void SetKind(int kind);
    bool Firing() const;
    void BossWave();
    void Creep();
    void Settle(float px, float py);
    void HeadFor(float px, float py);
    void ChangePattern(int pattern);
    void SlideInAndSpray(float t);
    void BounceAndVolley(float t);
    void BounceInTimelineBox();
    void BossCircle(float t);
    bool CrossTo(float x, float direction);
    void BossBounce(float t);
    void VolleyAtSideWalls(int lowKind, int highKind);
    void BossEvent(float t);
    void LeaveField(float waitY, int nextPattern);
    void BossWaves(float t);
    void BossDropPass();
    void BossBarrage(float t);
    void BossLastStand(float t);
    void CheckBossStage();
    void TakeAwayHerWeapons();
    void EnterBossStage(const BossStage& stage);

    float fToPlayer = 0.0f; // A: the direction to the player, taken at the start of each update
};
