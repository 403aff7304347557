// The gauge's trailing bar.
#include "enemy/EnemyGauge.h"

void CEnemyGauge::Follow(float hp, float frameTime) {
    fNow = hp;
    if (iSnap != 0) {
        fShown = hp;
        return;
    }
    fShown -= 3000.0f * frameTime; // the bar falls at 3000 hit points a second
    if (fShown < hp) {
        fShown = hp;
    }
}

void CEnemyGauge::Refill(float hp) {
    fMax = hp;
    fShown = hp;
    fNow = hp;
}
