// The stage commands' creators. Enemy entries, formations and the ending are not in the game yet:
// until their classes arrive, a line naming them fires and brings nothing.
#include "flow/ScriptCreators.h"

#include <new>

#include "enemy/Enemy01.h"

// A single CEnemy01 with no formation: type code and movement pattern.
void CreateScriptEnemy(kit::Vec3 pos, int type, int pattern) {
    new (std::nothrow) CEnemy01(pos, nullptr, type, pattern);
}

// A CEnemyEntry warning marker: entry kind and type code.
void CreateScriptEntry(kit::Vec3, int, int) {}

// A CEnemyFormation with its five numbers in line order.
void CreateScriptFormation(kit::Vec3, const int*) {}

// A CEnding, straight over whatever is on screen.
void CreateScriptEnding() {}

// A CEndingInBlack, which fades the stage out before the ending.
void CreateScriptBlack() {}
