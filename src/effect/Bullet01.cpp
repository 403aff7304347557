// The plain enemy bullet's flight: gone 27 pixels beyond any screen edge.
#include "effect/Bullet01.h"

#include "app/World.h"

CBullet01::CBullet01(const kit::Vec3& pos, float speed, float angle) : CBullet(pos, speed, angle) {
    SetFlight(speed, angle);
    iKind = 0;
}

int CBullet01::Move() {
    if (iHit == 1) {
        return 0;
    }
    return Fly(27.0f) ? 1 : 0;
}

void CBullet01::Draw() {
    DrawSprite(g_pWorld->hImgEnemyBullet01);
}
