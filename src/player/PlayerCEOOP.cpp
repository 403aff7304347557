// The opening CEO's timeline. Gravity and the exit's acceleration are per frame, so his hops are
// as long as they look at 60 Hz.
#include "player/PlayerCEOOP.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/World.h"
#include "task/Maths.h"

namespace {

// Plays a scripted performance: Move picks the phase from fTime, the phase changes fPos and the
// shared fVy, iCount and Turned, and Move then hands fPos to the model and advances the clock. A
// phase that finishes early sets fTime to the next phase's start and leaves the counters and
// speeds as later phases need them. Only Exit can make Move return 0.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kModelScale = 0.05f;
constexpr float kFacingYaw = 1.0471976f; // 60 degrees: minus faces the viewer, plus faces away
constexpr float kSmallBounce = 50.0f;
constexpr float kHighBounce = 90.0f;
constexpr float kTurnSeconds = 0.3f;
constexpr float kExitTopSpeed = 200.0f;
constexpr float kOffStage = 500.0f;

} // namespace

// The starting height becomes fGround, the floor each landing snaps back to, so overshoot does not
// build up from hop to hop.
CPlayerCEOOP::CPlayerCEOOP(kit::Vec3 position)
    : CMover(g_pWorld->pPlayerList), hModel(kit::DuplicateModel(g_pWorld->hModelCEO)), fGround(position.y),
      fPos(position) {
    kit::SetModelScale(hModel, {kModelScale, kModelScale, kModelScale});
    kit::SetModelRotation(hModel, {0.0f, -kFacingYaw, 0.0f});
    kit::SetModelPosition(hModel, fPos);
}

CPlayerCEOOP::~CPlayerCEOOP() {
    kit::DeleteModel(hModel);
}

int CPlayerCEOOP::Move() {
    fScroll = g_pWorld->ScrollSpeed;
    const float t = fTime;
    if (t < 5.0f) {
        Drift();
    } else if (t < 10.0f) {
        HopForward();
    } else if (t < 11.0f) {
        Drift();
    } else if (t < 16.0f) {
        HopBack();
    } else if (t < 16.5f) {
        Drift();
        // HopBack leaves its landings in iCount, so it is cleared here before TurnOnTheSpot counts
        // turns with it.
        iCount = 0;
    } else if (t < 20.0f) {
        Drift();
        TurnOnTheSpot();
    } else if (t < 21.0f) {
        // He stands quite still, not even carried by the scroll.
    } else if (t < 22.5f) {
        if (Turned == 0) {
            FaceAway();
            Turned = 1;
        }
    } else if (t < 23.0f) {
        if (Turned == 1) {
            FaceFront();
            Turned = 0;
        }
    } else if (t < 30.0f) {
        HopInPlace();
    } else if (Exit() == 0) {
        return 0;
    }
    kit::SetModelPosition(hModel, fPos);
    // Added after a jump too: a phase that set fTime to 10 leaves it at 10 plus one frame.
    fTime += g_pWorld->OneFrameTime;
    return 1;
}

// Standing: carried along by the scroll, with whatever vertical speed he has.
void CPlayerCEOOP::Drift() {
    fPos.x += fScroll * g_pWorld->OneFrameTime;
    fPos.y += fVy * g_pWorld->OneFrameTime;
}

bool CPlayerCEOOP::Hop(float bounce, int landings) {
    fPos.x += (fScroll + fWalkSpeed) * g_pWorld->OneFrameTime;
    fPos.y += fVy * g_pWorld->OneFrameTime;
    // Taken off after the move, so a bounce of 50 climbs at 50, 45, 40 and so on, and is back down
    // after about 21 frames.
    fVy -= fGravity;
    // Being exactly on the ground is no landing. A phase starts there with fVy at 0, sinks on its
    // second frame and scores landing 1 without a visible hop, so 4 landings show 3 hops.
    if (fGround <= fPos.y) {
        return false;
    }
    fPos.y = fGround;
    ++iCount;
    fVy = bounce;
    return iCount == landings;
}

void CPlayerCEOOP::HopForward() {
    if (Hop(kSmallBounce, 4)) {
        fTime = 10.0f;
        iCount = 0;
        fWalkSpeed = -25.0f;
        fVy = 0.0f;
    }
}

void CPlayerCEOOP::HopBack() {
    if (Turned == 0) {
        FaceAway();
        Turned = 1;
    }
    if (Hop(kSmallBounce, 6)) {
        Turned = 0; // he keeps facing away
        fWalkSpeed = 0.0f;
        fVy = 0.0f;
        fTime = 16.0f;
    }
}

void CPlayerCEOOP::TurnOnTheSpot() {
    if (fTurnTime > kTurnSeconds) {
        if (Turned == 1) {
            FaceFront();
            Turned = 0;
        } else {
            FaceAway();
            Turned = 1;
        }
        ++iCount;
        fTurnTime = 0.0f;
    }
    // The first of the six turns shows no change, since HopBack left him facing away with Turned
    // at 0; the sixth leaves him facing front.
    if (iCount > 5) {
        fTime = 20.0f;
        iCount = 0;
        Turned = 0;
    }
    fTurnTime += g_pWorld->OneFrameTime;
}

void CPlayerCEOOP::HopInPlace() {
    if (Hop(kHighBounce, 5)) {
        fWalkSpeed = 0.0f;
        fVy = 0.0f;
        fTime = 30.0f;
    }
}

// Tilts forward and speeds off to the right, rising less and less; 0 once past x = 500.
int CPlayerCEOOP::Exit() {
    fTilt = std::max(fTilt - 20.0f * g_pWorld->OneFrameTime, -20.0f);
    kit::SetModelRotation(hModel, {fTilt * kRadiansPerDegree, -kFacingYaw, 0.0f});
    fExitSpeed = std::min(fExitSpeed + 4.5f, kExitTopSpeed);
    // Replaces any speed left from hopping: 60 at first, about 8 after one second, so the climb
    // levels off near 30 units.
    fVy = 60.0f * Exp(-2.0f * fExitTime);
    fPos.x += fExitSpeed * g_pWorld->OneFrameTime;
    fPos.y += fVy * g_pWorld->OneFrameTime;
    fExitTime += g_pWorld->OneFrameTime;
    return fPos.x > kOffStage ? 0 : 1;
}

void CPlayerCEOOP::FaceAway() {
    kit::SetModelRotation(hModel, {0.0f, kFacingYaw, 0.0f});
    kit::SetModelPosition(hModel, fPos);
}

void CPlayerCEOOP::FaceFront() {
    kit::SetModelRotation(hModel, {0.0f, -kFacingYaw, 0.0f});
    kit::SetModelPosition(hModel, fPos);
}

void CPlayerCEOOP::Draw() {
    kit::DrawModel(hModel);
    if (g_pWorld->DebugView == 1) {
        const kit::Vec3 scr = kit::WorldToScreen(fPos);
        kit::DrawTextF(static_cast<int>(scr.x) + 30, static_cast<int>(scr.y) + 30, g_hFontDefault,
                       g_pWorld->ColorWhite, "%0.1f,%0.1f", scr.x, scr.y);
    }
}
