// The CEO in the opening: a fixed 30-second performance of hops, walks and turns on the stage
// before he tilts forward and flies off to the right.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CPlayerCEOOP : public CMover {
public:
    explicit CPlayerCEOOP(kit::Vec3 position);
    ~CPlayerCEOOP() override;
    int Move() override;
    void Draw() override;

    int hModel;
    int iCount = 0;           // hops or turns of the current phase
    float fWalkSpeed = 25.0f; // added to the scroll: 25, later -25, then 0
    float fTime = 0.0f;       // phases that end early jump it forward
    float fExitTime = 0.0f;
    float fTurnTime = 0.0f;
    float fGravity = 5.0f; // taken off fVy once per frame while hopping
    float fScroll = 0.0f;
    float fExitSpeed = 0.0f;
    float fVy = 0.0f;
    float fGround;
    float fTilt = 0.0f; // degrees, 0 down to -20 during the exit
    int Turned = 0;
    kit::Vec3 fPos;

private:
    void Drift();
    // One frame of hopping; true on the frame of the `landings`-th landing.
    bool Hop(float bounce, int landings);
    void HopForward();
    void HopBack();
    void TurnOnTheSpot();
    void HopInPlace();
    int Exit();
    void FaceAway();
    void FaceFront();
};
