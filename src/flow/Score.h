// A score pop-up where an enemy was destroyed: it adds the enemy's value times the weapon's bonus
// multiplier to the score at once, then drifts up and to the right while it fades.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CScore : public CMover {
public:
    CScore(kit::Vec3 position, int bonusIndex, int base);
    int Move() override;
    void Draw() override;

    // The multiplier for a bonus index; any index outside 0-15 gives 1.
    static int Multiplier(int bonusIndex);

    kit::Vec3 fPos; // screen position; the depth is unused
    int iMultiplier;
    int iBase;
    float fAlpha = 255.0f;
};
