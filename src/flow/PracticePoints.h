// Where a practice game can start, found in the stage itself: the stage's start, and about ten
// seconds before each mid-boss and before the final boss.
#pragma once

#include <string>
#include <vector>

class CScript;

struct CPracticePoint {
    enum class Kind { Start, MidBoss, FinalBoss };

    Kind What = Kind::Start;
    int Number = 0; // which mid-boss, counting from 1; 0 for the start and the final boss
    int Clock = 0;  // the stage clock the practice starts at, in script ticks
    int Line = 0;   // the stage file's line of the boss that comes there; 0 at the start
    int Time = 0;   // that line's own clock, when the boss comes; 0 at the start
    int Type = -1;  // that boss's type code; -1 at the start
    // "STAGE START", "MID-BOSS 2", "FINAL BOSS"
    std::string Name() const;
};

class CPracticePoints {
public:
    static constexpr int kLead = 100; // ticks before a boss's line: about ten seconds
    static constexpr int kFinalBoss = 45;

    // The points of a loaded stage, in clock order. A stage stops at a line behind its time, so
    // the bosses after such a line can't be reached and give no point.
    static std::vector<CPracticePoint> Of(const CScript& stage);
    // The points of the data folder's stage file; one that can't be read has only its start.
    static std::vector<CPracticePoint> OfStageFile();
};
