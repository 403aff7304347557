// The plain enemy bullet: flies straight and is drawn unrotated.
#pragma once

#include "effect/Bullet.h"

class CBullet01 : public CBullet {
public:
    CBullet01(const kit::Vec3& pos, float speed, float angle);
    int Move() override;
    void Draw() override;
};
