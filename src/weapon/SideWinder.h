// The side-winder missile: it drops from the heroine for 0.3 s, ignites, flies away from its target's
// side and curls round onto it for 60 damage, leaving an explosion that coasts on. A missile whose
// target is gone flies straight on, faster and faster, until it leaves the screen. It wipes out every
// enemy bullet it touches on the way.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CEnemy;

class CSideWinder : public CMover {
public:
    // The launch point is the heroine's hit point on screen; slot is the sight slot of the lock.
    CSideWinder(CEnemy* target, const kit::Vec3& launch, int slot);
    ~CSideWinder() override;
    int Move() override;
    void Draw() override;

    // The heading after this frame's turn: straight at the target once it lies within the turn
    // step, otherwise one step toward it while the step widens and the missile slows.
    float SteerMissile(float heading, float turnStep);

    int iSlot; // also the score bonus index of a kill
    int iHitRect[4] = {0, 0, 0, 0};
    kit::Vec3 fPos;
    kit::Vec3 fBurnerPos;
    kit::Vec3 fSmokePos;
    int iIgnited = 0;
    float fHeading = 0.0f;  // degrees
    float fTurnStep = 0.0f; // largest heading change per frame, degrees
    float fSpeed = 800.0f;  // pixels per second
    float fDropSpeed;       // pixels per second, downward during the drop
    float fAge = 0.0f;      // not advanced once the target is lost
    float fAnimTimer = 0.0f, fBurnerTimer = 0.0f, fSmokeTimer = 0.0f;
    float fDistance = 0.0f; // to the target; shown in the debug view
    int iAnimFrame = 0, iBurnerFrame = 0;
    CEnemy* pTarget;
    int iPuffCount = 0; // smoke puffs emitted; the light look draws every other one

private:
    void Animate(float dt);
    int FlyLost(float dt);
    void Drop(float dt);
    void Fly(float dt);
    void Ignite();
    void Advance(float dt);
    void UpdateHitRect();
    void UpdateTrailPoints();
    void EmitSmoke(float dt);
    bool TouchesTarget() const;
    void Strike();
    void WipeOutBullets() const;
    void DrawDebug() const;
};
