// The spinning enemy bullet's flight: two turns a second, gone 33 pixels beyond any screen edge.
#include "effect/Bullet02.h"

#include "app/World.h"

CBullet02::CBullet02(const kit::Vec3& pos, float speed, float angle) : CBullet(pos, speed, angle) {
    SetFlight(speed, angle);
    iKind = 1;
}

int CBullet02::Move() {
    if (iHit == 1) {
        return 0;
    }
    const bool inArea = Fly(33.0f);
    fRot += 720.0f * g_pWorld->OneFrameTime;
    if (fRot >= 360.0f) {
        fRot -= 360.0f;
    }
    return inArea ? 1 : 0;
}

void CBullet02::Draw() {
    DrawSprite(g_pWorld->hImgEnemyBullet02);
}
