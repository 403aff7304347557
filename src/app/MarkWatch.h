// Finds the moments a replay marks by watching the world after each frame's update: the heroine
// coming into play, a mid-boss or the final boss arriving, the rescue's shield, every life lost
// and every continue taken.
#pragma once

#include <vector>

#include "app/ReplayMark.h"

class CPlayer;
class CWorld;

class CMarkWatch {
public:
    // The marks `frame` brings, added to `marks` in the order they are judged.
    void Watch(int frame, const CWorld& world, std::vector<CReplayMark>& marks);
    // The world starts again from nothing.
    void Reset() { *this = CMarkWatch(); }

private:
    static int MidBossesHere(const CWorld& world);

    const CPlayer* pPlayer = nullptr;
    int iLife = 0;
    int iMidBosses = 0;
    bool bBoss = false;
    bool bShield = false;
    int iContinues = 0;
};
