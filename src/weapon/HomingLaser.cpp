// A homing laser segment: it follows its predecessor's handed-on place and lives until its laser
// lets it go.
#include "weapon/HomingLaser.h"

namespace {

constexpr float kHalfSide = 10.0f; // half the side of a segment's hit square

} // namespace

CHomingLaser::CHomingLaser(const kit::Vec3& pos, float speed, float angle)
    : CBullet(pos, speed, angle), fPrevPos(pos), fPrevAngle(angle), HomingAngle(angle) {
    iCanHit = 0;
    UpdateSegmentRect();
}

int CHomingLaser::Move() {
    return iAlive != 0 ? 1 : 0;
}

void CHomingLaser::HandOn() {
    fPrevAngle = HomingAngle;
    fPrevPos = fPos;
}

void CHomingLaser::Follow(const CHomingLaser& predecessor) {
    HandOn();
    HomingAngle = predecessor.fPrevAngle;
    fPos = predecessor.fPrevPos;
    UpdateSegmentRect();
}

void CHomingLaser::UpdateSegmentRect() {
    iHitRect[0] = static_cast<int>(fPos.x - kHalfSide);
    iHitRect[1] = static_cast<int>(fPos.y - kHalfSide);
    iHitRect[2] = static_cast<int>(fPos.x + kHalfSide);
    iHitRect[3] = static_cast<int>(fPos.y + kHalfSide);
}
