// Finding the practice points: each line that brings a mid-boss or the boss (an enemy whose type's
// last digit is 3 to 5 holds the clock while it lives) gives a point ten seconds before it.
#include "flow/PracticePoints.h"

#include <algorithm>
#include <fstream>

#include "app/DataFolder.h"
#include "app/Language.h"
#include "flow/Script.h"

namespace {

// The type code a line brings on stage, or -1 for a line that brings none.
int TypeOf(const CScriptEntry& e) {
    if (e.pfnEnemy != nullptr) {
        return e.Param[0];
    }
    return e.pfnEntry != nullptr || e.pfnFormation != nullptr ? e.Param[1] : -1;
}

bool HoldsTheClock(int type) {
    return type >= 0 && type % 10 >= 3 && type % 10 <= 5;
}

} // namespace

std::string CPracticePoint::Name() const {
    switch (What) {
    case Kind::MidBoss:
        return Tr("MID-BOSS %s", {std::to_string(Number)});
    case Kind::FinalBoss:
        return Tr("FINAL BOSS");
    default:
        return Tr("STAGE START");
    }
}

// A point never starts before the boss ahead of it has come, so each one brings only its own boss;
// two bosses on one tick share a point.
std::vector<CPracticePoint> CPracticePoints::Of(const CScript& stage) {
    std::vector<CPracticePoint> points(1);
    const CScriptEntry* end = stage.FirstEntryBehind();
    if (end == nullptr) {
        end = stage.pSentinel;
    }
    int lastBoss = -1;
    int midBosses = 0;
    for (const CScriptEntry* e = stage.pSentinel->pNext; e != end; e = e->pNext) {
        const int type = TypeOf(*e);
        if (!HoldsTheClock(type)) {
            continue;
        }
        const int clock = std::max({0, e->Time - kLead, lastBoss + 1});
        lastBoss = e->Time;
        if (clock > e->Time) {
            continue;
        }
        CPracticePoint point;
        point.What = e->pfnEnemy != nullptr && type == kFinalBoss ? CPracticePoint::Kind::FinalBoss
                                                                  : CPracticePoint::Kind::MidBoss;
        point.Number = point.What == CPracticePoint::Kind::MidBoss ? ++midBosses : 0;
        point.Clock = clock;
        point.Line = e->Line;
        point.Time = e->Time;
        point.Type = type;
        if (clock == 0) {
            points[0] = point; // a boss at the very start: the stage's start is its point
        } else {
            points.push_back(point);
        }
    }
    return points;
}

std::vector<CPracticePoint> CPracticePoints::OfStageFile() {
    std::ifstream file(CDataFolder::Path("script/script01.txt"));
    CScript stage;
    if (file) {
        stage.Load(file);
    }
    return Of(stage);
}
