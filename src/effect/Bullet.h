// The base of every enemy bullet, homing lasers included: its place on screen, hit rectangle and the
// flags the heroine, the shield and the missiles test and set.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CBullet : public CMover {
public:
    // pos is a screen position (x, y, depth); speed in pixels per second, angle in degrees.
    CBullet(const kit::Vec3& pos, float speed, float angle);

    // The 6 x 6 pixel square around the centre of a plain bullet.
    void UpdateHitRect();
    // The first bullet in list order that can hit and whose hit rectangle overlaps rect
    // (left, top, right, bottom; strict on every side), or null.
    static CBullet* FirstTouching(const int rect[4]);

    int iHit = 0; // hit the heroine or the shield: the next Move deletes it
    int iCanHit = 1;
    kit::Vec3 fPos;
    int iKind = -1; // 0 CBullet01, 1 CBullet02, 2 the head of a homing laser
    float fInitSpeed;
    float fInitAngle;
    float fAngle;
    float fSpeed;
    float fVel[2] = {0.0f, 0.0f}; // pixels per frame
    float fRot = 0.0f;
    int iHitRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int iBreakChain = 0;
    int iReflectable = 0;
    int iStageLine;  // the stage file line of the enemy that fired it, 0 for none: for the trace
    int iAttackKind; // the attack kind that fired it, -1 for none

protected:
    // A plain bullet's step: fixed once, never re-derived from the angle.
    void SetFlight(float speed, float angle);
    // Moves one frame; false once the bullet is further than margin pixels beyond an edge.
    bool Fly(float margin);
    void DrawSprite(int hImg) const;
};
