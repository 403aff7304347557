// The spinning enemy bullet: flies straight with its image turning twice a second.
#pragma once

#include "effect/Bullet.h"

class CBullet02 : public CBullet {
public:
    CBullet02(const kit::Vec3& pos, float speed, float angle);
    int Move() override;
    void Draw() override;
};
