// The hit flash: a picture over the heroine's hit point that swings back for 0.2 s and then bursts
// into debris with the hit sound.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CPlayer;

class CPlayerCrash : public CMover {
public:
    explicit CPlayerCrash(CPlayer* player);
    int Move() override;
    void Draw() override;

    float fTime = 0.0f;
    float fAngle = 240.0f; // degrees; recomputed before the first drawing
    CPlayer* pPlayer;
    kit::Vec3 scrPos;

private:
    void Burst() const;
};
