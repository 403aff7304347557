// The common base of the shots fired by the heroine's side; all of them live in the shot list.
#pragma once

#include "task/Task.h"

class CEnemy;

class CShot : public CMover {
protected:
    explicit CShot(CTaskList* list) : CMover(list) {}

    // What a shot of hers does to an enemy it touches: the hit flash, the damage, the points, a kill
    // at the plain multiplier, and the hit sound panned by panX.
    static void Strike(CEnemy& enemy, float damage, int points, float panX);
};
