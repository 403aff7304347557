// One segment of an enemy homing laser: the place and heading it hands on to its follower, and its
// links in the laser's ring. Its laser moves, flags and draws it; the segment only reports if it lives.
#pragma once

#include "effect/Bullet.h"

class CHomingLaser : public CBullet {
public:
    // pos is a screen position; speed and angle go to the bullet part as given.
    CHomingLaser(const kit::Vec3& pos, float speed, float angle);
    int Move() override;

    // Remembers this frame's place and heading for the follower.
    void HandOn();
    // Steps into the place and heading the predecessor handed on.
    void Follow(const CHomingLaser& predecessor);
    // The 20 x 20 pixel square around the segment.
    void UpdateSegmentRect();

    kit::Vec3 fPrevPos;
    float fSegSpeed = 0.0f;
    float fPrevAngle;
    float HomingAngle;
    CHomingLaser* pPrevSeg = nullptr;
    CHomingLaser* pNextSeg = nullptr;
    int iAlive = 1;
};
