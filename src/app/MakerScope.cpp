// Setting and restoring the world's note of who is making things.
#include "app/MakerScope.h"

#include "app/World.h"

CMakerScope::CMakerScope(int line, int attack)
    : outerLine_(g_pWorld->MakerLine), outerAttack_(g_pWorld->MakerAttack) {
    g_pWorld->MakerLine = line;
    g_pWorld->MakerAttack = attack;
}

CMakerScope::~CMakerScope() {
    g_pWorld->MakerLine = outerLine_;
    g_pWorld->MakerAttack = outerAttack_;
}
