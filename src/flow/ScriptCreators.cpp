// The stage commands' creators.
#include "flow/ScriptCreators.h"

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyEntry.h"
#include "enemy/EnemyFormation.h"
#include "scene/Ending.h"
#include "scene/EndingInBlack.h"

// A single CEnemy01 with no formation: type code and movement pattern.
void CreateScriptEnemy(kit::Vec3 pos, int type, int pattern) {
    new CEnemy01(pos, nullptr, type, pattern);
}

// A CEnemyEntry warning marker: entry kind and type code.
void CreateScriptEntry(kit::Vec3 pos, int kind, int type) {
    new CEnemyEntry(type, pos, kind);
}

// A CEnemyFormation with its five numbers in line order: kind, type code, ring count, columns, rows.
void CreateScriptFormation(kit::Vec3 pos, const int* param) {
    new CEnemyFormation(pos, param[0], param[1], param[2], param[3], param[4]);
}

// A CEnding, straight over whatever is on screen; the game is won, and its record saved now.
void CreateScriptEnding() {
    g_pWorld->GameEnded(CWorld::GameEnd::Cleared);
    new CEnding();
}

// A CEndingInBlack, which fades the stage out before the ending.
void CreateScriptBlack() {
    new CEndingInBlack();
}
