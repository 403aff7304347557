// Reading the stage file into timed entries and firing them as the script clock ticks.
#include "flow/Script.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/DataFolder.h"
#include "app/MakerScope.h"
#include "app/World.h"
#include "flow/ScriptCreators.h"

namespace {

// The stage reader takes a line 259 characters at a time: the rest of a longer line is read as
// lines of its own, just as it would have been.
constexpr size_t kLineChars = 259;
constexpr float kTickSeconds = 0.1f; // one script tick
constexpr float kStageDepth = 400.0f;

struct CommandForm {
    const char* name;
    const char* typeWord;
    int fields; // words and numbers the line must carry, counting the two words
    void (*setCreator)(CScriptEntry& entry);
};

const CommandForm kCommands[] = {
    {"enemy", "enemy01", 7, [](CScriptEntry& e) { e.pfnEnemy = CreateScriptEnemy; }},
    {"enemyent", "enemyentry", 7, [](CScriptEntry& e) { e.pfnEntry = CreateScriptEntry; }},
    {"enemyfor", "formation", 10, [](CScriptEntry& e) { e.pfnFormation = CreateScriptFormation; }},
    {"ending", "ending", 3, [](CScriptEntry& e) { e.pfnEnding = CreateScriptEnding; }},
    {"black", "black", 3, [](CScriptEntry& e) { e.pfnBlack = CreateScriptBlack; }},
};

// Reads a line field by field as "%s %s %d %f %f %d %d ..." would, stopping at the first field that
// is not there; numbers too large for an int are held at its limits.
class CLineScanner {
public:
    explicit CLineScanner(const char* line) : p_(line) {}

    bool Word(std::string& out) {
        SkipBlanks();
        const char* start = p_;
        while (*p_ != '\0' && !IsBlank(*p_)) {
            ++p_;
        }
        out.assign(start, p_);
        return p_ != start;
    }

    bool Int(int& out) {
        SkipBlanks();
        char* end = nullptr;
        const long value = std::strtol(p_, &end, 10);
        if (end == p_) {
            return false;
        }
        p_ = end;
        out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
        return true;
    }

    bool Float(float& out) {
        SkipBlanks();
        char* end = nullptr;
        const float value = std::strtof(p_, &end);
        if (end == p_) {
            return false;
        }
        p_ = end;
        out = value;
        return true;
    }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void SkipBlanks() {
        while (*p_ != '\0' && IsBlank(*p_)) {
            ++p_;
        }
    }

    const char* p_;
};

const CommandForm* FindCommand(const std::string& word) {
    for (const CommandForm& form : kCommands) {
        if (word == form.name) {
            return &form;
        }
    }
    return nullptr;
}

// Fills the entry from the line; false when a field the command needs is missing.
bool ScanCommand(const char* line, const CommandForm& form, CScriptEntry& entry) {
    CLineScanner scan(line);
    std::string command, typeWord;
    if (!scan.Word(command) || !scan.Word(typeWord) || typeWord != form.typeWord || !scan.Int(entry.Time)) {
        return false;
    }
    if (form.fields == 3) {
        return true;
    }
    if (!scan.Float(entry.X) || !scan.Float(entry.Y)) {
        return false;
    }
    for (int i = 0; i < form.fields - 5; ++i) {
        if (!scan.Int(entry.Param[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

CScript::CScript() : pSentinel(new CScriptEntry) {
    pSentinel->pNext = pSentinel;
    pSentinel->pPrev = pSentinel;
}

CScript::~CScript() {
    while (pSentinel->pNext != pSentinel) {
        CScriptEntry* entry = pSentinel->pNext;
        Unlink(entry);
        delete entry;
    }
    delete pSentinel;
}

void CScript::Load() {
    const std::string path = CDataFolder::Path("script/script01.txt");
    std::ifstream file(path);
    if (!file) {
        g_pWorld->SayOnce(path + ": cannot be read; the stage is empty");
        return;
    }
    Load(file);
    const std::string problem = LoadedStageProblem();
    if (!problem.empty()) {
        g_pWorld->SayOnce(path + problem);
    }
}

// At most one thing is said of a stage file, the one that matters most to the stage as played.
// A stage file cut short loses its ending, and one filled with noise holds no lines at all.
std::string CScript::LoadedStageProblem() const {
    if (const CScriptEntry* behind = FirstEntryBehind()) {
        // Appended piece by piece: GCC 12 at -O3 mistakes a literal put before a number's text for
        // an overlapping copy.
        std::string said = ":";
        said += std::to_string(behind->Line);
        said += ": time ";
        said += std::to_string(behind->Time);
        said += behind->Time < 0 ? " is below 0" : " is behind the line before it";
        return said + "; the stage stops there";
    }
    if (EntryCount == 0) {
        return ": no stage lines can be read in it; the stage is empty";
    }
    for (const CScriptEntry* e = pSentinel->pNext; e != pSentinel; e = e->pNext) {
        if (e->pfnEnding != nullptr || e->pfnBlack != nullptr) {
            return "";
        }
    }
    return ": no ending or black line, so the stage may be cut short; play goes on past its last line";
}

void CScript::Load(std::istream& in) {
    int inComment = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        size_t start = 0;
        do {
            ParseLine(line.substr(start, kLineChars).c_str(), lineNumber, inComment);
            start += kLineChars;
        } while (start < line.size());
    }
}

const CScriptEntry* CScript::FirstEntryBehind() const {
    int previous = 0;
    for (const CScriptEntry* e = pSentinel->pNext; e != pSentinel; e = e->pNext) {
        if (e->Time < previous) {
            return e;
        }
        previous = e->Time;
    }
    return nullptr;
}

// Comment markers count only as a line's first word; a command line with a wrong type word or
// missing numbers is skipped whole.
void CScript::ParseLine(const char* line, int lineNumber, int& inComment) {
    std::string first;
    if (!CLineScanner(line).Word(first)) {
        return;
    }
    if (first == "*/") {
        inComment = 0;
        return;
    }
    if (first == "/*") {
        inComment = 1;
        return;
    }
    if (inComment == 1 || first == "//") {
        return;
    }
    const CommandForm* form = FindCommand(first);
    if (form == nullptr) {
        return;
    }
    CScriptEntry scanned;
    if (!ScanCommand(line, *form, scanned)) {
        return;
    }
    auto* entry = new CScriptEntry(scanned);
    entry->Line = lineNumber;
    form->setCreator(*entry);
    Append(entry);
}

void CScript::Append(CScriptEntry* entry) {
    entry->pNext = pSentinel;
    entry->pPrev = pSentinel->pPrev;
    pSentinel->pPrev->pNext = entry;
    pSentinel->pPrev = entry;
    ++EntryCount;
}

void CScript::Unlink(CScriptEntry* entry) {
    entry->pPrev->pNext = entry->pNext;
    entry->pNext->pPrev = entry->pPrev;
}

// A clock that ticked on to `clock` has just put its sub-timer back to 0 and counted that frame;
// the stage's first tick has had no frame counted yet.
void CScript::SkipTo(int clock) {
    while (pSentinel->pNext != pSentinel && pSentinel->pNext->Time < clock) {
        CScriptEntry* passed = pSentinel->pNext;
        Unlink(passed);
        --EntryCount;
        delete passed;
    }
    TimeCounter = clock;
    SubTimer = clock > 0 ? g_pWorld->OneFrameTime : 0.0f;
    BossCount = 0;
    Hold = 0;
}

void CScript::HoldForBoss() {
    BossCount += 1;
    Hold = 1;
}

// The last one gone lets the clock run again; one of several going does not.
void CScript::ReleaseBossHold() {
    if (BossCount == 0) {
        return;
    }
    BossCount -= 1;
    if (BossCount == 0) {
        Hold = 0;
    }
}

void CScript::Step() {
    if (Hold != 0) {
        return;
    }
    FireDueEntries();
    if (SubTimer > kTickSeconds) {
        ++TimeCounter;
        SubTimer = 0.0f;
    }
    SubTimer += g_pWorld->OneFrameTime;
    if (g_pWorld->DebugView == 1) {
        kit::DrawTextF(5, 570, g_hFontDefault, g_pWorld->ColorWhite, "TimeCounter=%d %d", TimeCounter,
                       EntryCount);
    }
}

// Only the head is examined: a line whose time has already passed holds back every line after it.
void CScript::FireDueEntries() {
    pCursor = pSentinel->pNext;
    while (pCursor != pSentinel && pCursor->Time == TimeCounter) {
        CScriptEntry* due = pCursor;
        pCursor = due->pNext;
        Unlink(due);
        --EntryCount;
        Fire(*due);
        delete due;
    }
    pCursor = nullptr;
}

void CScript::Fire(const CScriptEntry& entry) {
    const CMakerScope maker(entry.Line, -1);
    const kit::Vec3 pos = {entry.X, entry.Y, kStageDepth};
    if (entry.pfnEnemy != nullptr) {
        entry.pfnEnemy(pos, entry.Param[0], entry.Param[1]);
    } else if (entry.pfnEntry != nullptr) {
        entry.pfnEntry(pos, entry.Param[0], entry.Param[1]);
    } else if (entry.pfnFormation != nullptr) {
        entry.pfnFormation(pos, entry.Param);
    } else if (entry.pfnEnding != nullptr) {
        entry.pfnEnding();
    } else if (entry.pfnBlack != nullptr) {
        entry.pfnBlack();
    }
}

void StartScript() {
    delete g_pWorld->pScript;
    g_pWorld->pScript = new CScript;
    g_pWorld->pScript->Load();
    g_pWorld->pScript->Hold = 1;
}
