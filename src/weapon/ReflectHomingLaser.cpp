// A reflected laser's segment.
#include "weapon/ReflectHomingLaser.h"

#include "app/World.h"

CReflectHomingLaser::CReflectHomingLaser(const kit::Vec3& pos, float heading)
    : CShot(g_pWorld->pShotList), fPos(pos), fPrevPos(pos), fPrevAngle(heading), HomingAngle(heading) {
    UpdateHitRect();
}

int CReflectHomingLaser::Move() {
    // Stays 1 until the owning list's End() clears iAlive on the whole ring.
    return iAlive != 0 ? 1 : 0;
}

void CReflectHomingLaser::UpdateHitRect() {
    // The casts truncate toward zero: x = 105.7 gives 95 to 115, but x = 9.5 gives 0 to 19.
    iHitRect[0] = static_cast<int>(fPos.x - 10.0f);
    iHitRect[1] = static_cast<int>(fPos.y - 10.0f);
    iHitRect[2] = static_cast<int>(fPos.x + 10.0f);
    iHitRect[3] = static_cast<int>(fPos.y + 10.0f);
}
