// A CEO option: a small copy of the CEO model, placed by the heroine and drawn while deployed.
#include "player/PlayerCEO.h"

#include "app/World.h"

namespace {

constexpr float kScale = 0.05f;
const kit::Vec3 kFacing = {-0.34906587f, -1.0471976f, 0.0f}; // (-20, -60, 0) degrees

} // namespace

CPlayerCEO::CPlayerCEO(const kit::Vec3& pos) : CMover(g_pWorld->pPlayerList), fPos(pos) {
    hModel = kit::DuplicateModel(g_pWorld->hModelCEO);
    kit::SetModelScale(hModel, {kScale, kScale, kScale});
    kit::SetModelRotation(hModel, kFacing);
    scrPos = kit::WorldToScreen(fPos);
    Active = 0;
}

// The duplicate goes with the option, so a new game does not pile up copies.
CPlayerCEO::~CPlayerCEO() {
    kit::DeleteModel(hModel);
}

void CPlayerCEO::Draw() {
    if (Active == 1) {
        g_pWorld->DrawFigure(hModel);
    }
}
