// The heroine: her model and its motion state machine, steering inside the play box, volleys of
// shots, the orbiting CEO options, hits with a blinking invincibility, and her final fall.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CLockOnSight;
class CPlayerCEO;
class CShieldCEO;

class CPlayer : public CMover {
public:
    CPlayer();
    ~CPlayer() override;
    int Move() override;
    void Draw() override;

    // One hit that got through: a life less, invincibility, the hit reaction, and at the seventh
    // hit the fall (or the downed pose during the boss event).
    void TakeHit();
    // A continue taken as her last life went: she is back where she was with full lives.
    void Revive();
    // Her body against the enemies, then against the enemy bullets.
    void CheckHit();

    // Where fPos may be at a depth: the play box, narrowed wherever it would let any part of her
    // figure leave the picture (the HUD panel may cover her).
    struct PlayBox {
        float fLeft, fRight, fBottom, fTop;
    };
    static PlayBox PlayBoxAt(float z);
    // Her depth is held between twice and two thirds her size at the start.
    static constexpr float kNearestZ = 200.0f;
    static constexpr float kFarthestZ = 600.0f;

    int hModel;
    int Invincible = 0;
    int Dead = 0;
    int GameOverSent = 0;
    int ReleaseMotion = 0;
    int eventflag = 0;
    int EventDead = 0;
    float fInvincibleTime = 0.0f;
    int iLife = 6;
    int Motion = 0;
    int iAttach = -1;
    int iBlinkCount = 0;
    float fBlinkTime = 0.0f;
    float fMotionTotal = 0.0f;
    float fMotionTime = 0.0f;
    float fMotionStep;
    float fOptionAngle = 0.0f;
    float fEntryTime = 0.0f; // the first second is the entry: she flies in on her own
    int HitMotion = 0;
    float fFallSpeed = 0.0f;
    float fSpeed = 75.0f;
    float fEffectTime = 0.0f;
    float fShotTime = 0.0f;
    float fOptionRadius = 0.0f;
    float fMarkerAngle = 0.0f;
    kit::Vec3 fPos;
    kit::Vec3 scrPos;
    kit::Vec3 fHitPos;
    kit::Vec3 scrHitPos;
    int iHitRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int KeyANow = 0, KeyBNow = 0;
    int KeyLeftNow = 0, KeyRightNow = 0, KeyUpNow = 0, KeyDownNow = 0;
    int KeyZPrev = 0, KeyZNow = 0;
    int KeyXNow = 0;
    int KeyOPrev = 0, KeyONow = 0;
    int KeyCNow = 0;
    int ShotEnable = 1;
    int OptionEnable = 1;
    float fEventDeadTime = 0.0f;
    float fCenterSpeed[2] = {0.0f, 0.0f};
    int CenterStart = 0;
    int centerflag = 0;
    CLockOnSight* pSight = nullptr;
    CPlayerCEO* pCEO[3] = {nullptr, nullptr, nullptr};
    CShieldCEO* pShield = nullptr;
    // What hit her, for the trace and the balance figures; play never reads it.
    static constexpr int kHitByBody = 0;
    static constexpr int kHitByBullet = 1;
    static constexpr int kHitByLaser = 2;
    int iHits = 0;           // hits taken this game
    int iLastHitBy = -1;     // kHitBy... of the last, -1 before the first
    int iLastHitLine = 0;    // the stage file line behind it, 0 for none
    int iLastHitType = -1;   // the type code of the enemy whose body it was
    int iLastHitAttack = -1; // the attack kind that fired the bullet or laser

private:
    void OfferContinue();
    void NoteHit(int by, int line, int type, int attack);
    void DropSightAndShield();
    bool FallOutOfPicture();
    void ReadInput();
    void ReadKeys();
    void ClearKeys();

    void MoveAndShoot();
    kit::Vec3 PullToCentre();
    kit::Vec3 Steering() const;
    bool SightActive() const;
    void StopAtCentre();
    static void StopAxisAt(float& position, float& speed, float centre);
    void ClampToPlayBox();
    void Fire();
    void FireVolley();
    void EmitExhaust();
    void Fall();
    void UpdateScreenPositions();

    bool HasOptions() const;
    void UpdateOptions();
    void SpreadOptions();
    void SetOptionsActive(int active);

    void UpdateInvincibility();
    void TurnMarker();

    void UpdateMotion();
    void DownedMotion();
    void StandUpWhenRevived();
    void LockOnMotion();
    void LockOnEndMotion();
    void HitReactionMotion();
    void FlightMotion();
    void PlayOrChange(int motion);
    void PlayMotion();
    void ChangeMotion(int motion);
    void AttachMotion(int motion);

    void DrawHitMarker() const;
    void DrawDebugInfo() const;
};
