// One segment of a reflected laser: the place and heading it hands on to its follower and its links
// in the laser's ring. Its laser moves and draws it; the segment only reports if it lives.
#pragma once

#include "kit/kit.h"
#include "player/Shot.h"

class CReflectHomingLaser : public CShot {
public:
    CReflectHomingLaser(const kit::Vec3& pos, float heading);
    int Move() override;

    // The 20 x 20 pixel square around the segment.
    void UpdateHitRect();

    kit::Vec3 fPos;
    int iHitRect[4] = {0, 0, 0, 0};
    kit::Vec3 fPrevPos;
    float fSegSpeed = 0.0f;
    float fPrevAngle;
    float HomingAngle;
    CReflectHomingLaser* pPrevSeg = nullptr;
    CReflectHomingLaser* pNextSeg = nullptr;
    int iAlive = 1;
    int iCanHit = 0; // the head only
};
