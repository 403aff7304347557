// The heroine's take-off in the opening: a copy of her model that lurches in its launch pose while
// the world starts to scroll, then flies off to the right trailing exhaust.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CPlayerEntry : public CMover {
public:
    CPlayerEntry();
    ~CPlayerEntry() override;
    int Move() override;
    void Draw() override;

    int hModel;
    int Motion;
    int iAttach;
    float fMotionTotal;
    float fMotionTime = 0.0f;
    float fMotionStep;
    float fTime = 0.0f;
    float fScroll = 0.0f; // what the take-off writes into the world's scroll speed
    float fEffectTime = 0.0f;
    float fVel[2] = {0.0f, 0.0f};
    kit::Vec3 fPos;

private:
    void MoveLaunchPose();
    void MoveFlight();
    void StartFlight();
    void EmitExhaust();
    void PlaceModel() const;
};
