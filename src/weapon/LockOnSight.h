// The lock-on sight: while X is held it grows on the heroine, spins, follows the arrow keys and locks
// every enemy under its circle, up to sixteen locks; when X comes up it launches one side-winder per
// lock still held and waits, invisible, on the heroine again.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CEnemy;
class CLockOn;
class CPlayer;

class CLockOnSight : public CMover {
public:
    static constexpr int kSlots = 16;

    CLockOnSight(CPlayer* owner, const kit::Vec3& pos);
    ~CLockOnSight() override;
    int Move() override;
    void Draw() override;

    void ReadKeys();
    int CountLocks() const;
    int FindFreeSlot() const;
    // One missile per held lock, in slot order, from the heroine's hit point; then every slot empties.
    void Launch();
    void ReleaseAll();
    // The heroine went down: locks and markers go, nothing is launched.
    void DropAll();
    // Empties slot s and tells its lock it is over. Whoever empties a slot goes through here.
    void EmptySlot(int s);
    // The radius inside which an enemy's hit point is caught.
    float CatchRadius() const;

    int iKeyLeft = 0, iKeyRight = 0, iKeyUp = 0, iKeyDown = 0;
    kit::Vec3 fPos;
    float fSpeed = 1200.0f; // pixels per second
    float fAngle = 0.0f;    // degrees, the inner reticle's turn; never wrapped
    float fScale = 0.0f;    // 0 .. 1, full size 0.2 s after X goes down
    float fSoundTimer = 0.0f;
    int iActive = 0; // written by the heroine every frame: X is held
    CLockOn* pLockOnSlot[kSlots] = {};
    CPlayer* pOwner;

private:
    void Steer();
    void Tick();
    void Acquire();
    void LockEnemy(CEnemy& enemy, int slot);
    void DrawDebug() const;
};
