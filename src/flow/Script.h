// The stage script: timed command lines read from the stage file, each creating an enemy, an enemy
// entry, a formation, the ending or the fade to black when the script clock reaches its time.
#pragma once

#include <istream>
#include <string>

#include "kit/kit.h"
#include "task/Task.h"

// One command line of the stage file; exactly one creator is set, by the line's command.
class CScriptEntry {
public:
    void (*pfnEnemy)(kit::Vec3 pos, int type, int pattern) = nullptr;
    void (*pfnFormation)(kit::Vec3 pos, const int* param) = nullptr;
    void (*pfnEntry)(kit::Vec3 pos, int kind, int type) = nullptr;
    void (*pfnEnding)() = nullptr;
    void (*pfnBlack)() = nullptr;
    int Time = 0;
    float X = 0.0f, Y = 0.0f;
    int Param[5] = {0, 0, 0, 0, 0};
    int Line = 0; // where in the stage file the line stands, for warnings
    CScriptEntry* pNext = nullptr;
    CScriptEntry* pPrev = nullptr;
};

// Never in a task list: the world owns it through pScript and steps it before any list moves.
class CScript : public CTask {
public:
    CScript();
    ~CScript() override;

    // Reads "script/script01.txt" from the data folder; a missing file gives an empty stage. A line
    // behind its time is kept as it is, and named in one warning on stderr; so is a file that can't
    // be read, holds no stage lines, or has no line that ends the stage. Each warning once a run.
    void Load();
    // Parses stage lines from any stream, appending their entries; lines count from 1.
    void Load(std::istream& in);
    void Step();
    // A mid-boss or boss came: the stage waits until every one of them is gone.
    void HoldForBoss();
    void ReleaseBossHold();
    // The first entry the clock can never reach, which stops every later one: its time is behind the
    // entry before it, or below 0. Null when the stage runs in order.
    const CScriptEntry* FirstEntryBehind() const;
    // The stage as a whole game has it on the frame its clock first shows `clock`, and running:
    // every line before that clock gone as it would have fired, the rest still to come.
    void SkipTo(int clock);

    CScriptEntry* pSentinel;
    CScriptEntry* pCursor = nullptr;
    int EntryCount = 0;
    int TimeCounter = 0;
    float SubTimer = 0.0f;
    int Hold = 1;      // 1 = nothing fires and the clock stands still
    int BossCount = 0; // mid-bosses and bosses alive that hold the stage

private:
    // What to say of the stage just loaded, after its path; empty when nothing.
    std::string LoadedStageProblem() const;
    void ParseLine(const char* line, int lineNumber, int& inComment);
    void Append(CScriptEntry* entry);
    void FireDueEntries();
    static void Fire(const CScriptEntry& entry);
    void Unlink(CScriptEntry* entry);
};

// Replaces the world's stage script with a freshly loaded one, held until the stage begins.
void StartScript();
