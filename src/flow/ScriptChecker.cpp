// The checks of a stage file: the words of each line, the values the game would misread or ignore,
// the time order, the final boss before the ending, and each enemy line played on its own.
#include "flow/ScriptChecker.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/World.h"
#include "enemy/Enemy01.h"
#include "flow/Script.h"
#include "task/Maths.h"

namespace {

constexpr size_t kLineChars = 259; // the game reads a longer line in pieces of this size
constexpr int kFinalBoss = 45;
constexpr float kFarOff = 10000.0f; // the enemies' plane is a few hundred units across
constexpr int kMaxMembers = 20;
constexpr float kPlayScroll = -25.0f;
constexpr int kFadeTicks = 20; // the fade to black takes two seconds of the clock
// Where the heroine's hit point stands once her entry is over: rings centre on it, divers aim at it.
const kit::Vec3 kHeroineHitPoint = {375.0f, 315.0f, 400.0f};

struct CommandRule {
    const char* name;
    const char* typeWord;
    std::vector<const char*> fields; // after the type word; the second and third are floats
};

const CommandRule kRules[] = {
    {"enemy", "enemy01", {"time", "x", "y", "type", "pattern"}},
    {"enemyent", "enemyentry", {"time", "x", "y", "entry kind", "type"}},
    {"enemyfor", "formation", {"time", "x", "y", "formation kind", "type", "count", "columns", "rows"}},
    {"ending", "ending", {"time"}},
    {"black", "black", {"time"}},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

bool StartsWith(const std::string& word, const char* prefix) {
    return word.rfind(prefix, 0) == 0;
}

const CommandRule* FindRule(const std::string& word) {
    for (const CommandRule& rule : kRules) {
        if (word == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// A word as it may be printed on one line of a terminal: control bytes show as '?'.
std::string Quoted(const std::string& word) {
    std::string shown = word;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return "'" + shown + "'";
}

// Empty when the word is a whole number within int range, else what is wrong with it.
std::string WholeNumberFault(const std::string& word) {
    const size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (digits == word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos) {
        return "is not a whole number";
    }
    errno = 0;
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    return errno != 0 || value < INT_MIN || value > INT_MAX ? "is too large a number" : "";
}

std::string NumberFault(const std::string& word) {
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') {
        return "is not a number";
    }
    return std::isfinite(value) ? "" : "is not a finite number";
}

// The type code a line brings on stage, or -1 for a line that brings none.
int TypeOf(const CScriptEntry& e) {
    if (e.pfnEnemy != nullptr) {
        return e.Param[0];
    }
    return e.pfnEntry != nullptr || e.pfnFormation != nullptr ? e.Param[1] : -1;
}

bool BringsEnemies(const CScriptEntry& e) {
    return e.pfnEnemy != nullptr || e.pfnEntry != nullptr || e.pfnFormation != nullptr;
}

bool IsEnding(const CScriptEntry& e) {
    return e.pfnEnding != nullptr || e.pfnBlack != nullptr;
}

bool IsBossUnits(int type) {
    return type % 10 >= 3 && type % 10 <= 5;
}

// The patterns an enemy line may give: 0 to 12, the timelines 100 and 101, and 900, 998 and 999.
std::string PatternFault(int pattern) {
    if ((pattern >= 0 && pattern <= 12) || pattern == 100 || pattern == 101 || pattern == 900 ||
        pattern == 998 || pattern == 999) {
        return "";
    }
    if (pattern >= 102 && pattern <= 109) {
        return "movement pattern " + std::to_string(pattern) +
               " is a stage of the final boss, which type 45 starts by itself";
    }
    return "unknown movement pattern " + std::to_string(pattern);
}

bool IsRingKind(int kind) {
    return (kind >= 1 && kind <= 4) || (kind >= 12 && kind <= 15);
}

bool IsGridKind(int kind) {
    return (kind >= 5 && kind <= 8) || kind == 10 || kind == 11;
}

std::string FormationFault(const CScriptEntry& e) {
    const int kind = e.Param[0];
    if (kind < 1 || kind > 15) {
        return "unknown formation kind " + std::to_string(kind) + ": the formation brings nobody";
    }
    if (IsRingKind(kind) && (e.Param[2] < 1 || e.Param[2] > kMaxMembers)) {
        return "a ring of " + std::to_string(e.Param[2]) + " " +
               (e.Param[2] < 1 ? "brings nobody" : "is cut to 20 members");
    }
    const long long members = static_cast<long long>(e.Param[3]) * e.Param[4];
    if (IsGridKind(kind) && (e.Param[3] < 1 || e.Param[4] < 1 || members > kMaxMembers)) {
        return "a grid of " + std::to_string(e.Param[3]) + " x " + std::to_string(e.Param[4]) + " " +
               (members > kMaxMembers && e.Param[3] > 0 && e.Param[4] > 0 ? "is cut to 4 x 4"
                                                                          : "brings nobody");
    }
    return "";
}

std::string PositionFault(const char* axis, float value) {
    if (std::fabs(value) <= kFarOff) {
        return "";
    }
    std::ostringstream what;
    what << axis << " " << value << " lies far off the stage (beyond -10000 to 10000)";
    return what.str();
}

// ---------------------------------------------------------------------------------------------
// Playing one line on its own

// What became of the enemies one line brought: how many, which were removed without ever having
// been where they could be seen and shot, and which mid-bosses were never in view at all.
struct CSightings {
    int brought = 0;
    std::map<int, int> removedUnseen;   // by type code
    std::map<int, int> bossesNeverSeen; // by type code
};

class CLineRun {
public:
    explicit CLineRun(float seconds) : frames_(static_cast<int>(seconds / g_pWorld->OneFrameTime)) {}

    CSightings Play(const CScriptEntry& entry) {
        ResetWorld();
        Fire(entry);
        for (int frame = 0; frame < frames_; ++frame) {
            g_pWorld->UpdatePass();
            kit::Flip();
            Observe();
            if (g_pWorld->pEnemyList->Count() == 0 && g_pWorld->pEnemyEntryList->Count() == 0) {
                break;
            }
        }
        for (const auto& [enemy, tracked] : alive_) {
            if (!tracked.seen && IsBossUnits(tracked.type)) {
                ++sightings_.bossesNeverSeen[tracked.type];
            }
        }
        ResetWorld();
        return sightings_;
    }

    // A clean world for each line: no stage, the play scroll, the heroine after her entry, every
    // game's first random numbers.
    static void ResetWorld() {
        g_pWorld->ClearAllButGameSystem();
        g_pWorld->pGameSystemList->Clear();
        g_pWorld->PauseFlag = 0;
        g_pWorld->ScrollSpeed = kPlayScroll;
        g_pWorld->PlayerHitPos = kHeroineHitPoint;
        g_pWorld->PlayerHitScrPos = kit::WorldToScreen(kHeroineHitPoint);
        SeedRand(5);
    }

private:
    struct Tracked {
        int lastCount;
        int type;
        bool seen;
    };

    static void Fire(const CScriptEntry& e) {
        const kit::Vec3 pos = {e.X, e.Y, 400.0f};
        if (e.pfnEnemy != nullptr) {
            e.pfnEnemy(pos, e.Param[0], e.Param[1]);
        } else if (e.pfnEntry != nullptr) {
            e.pfnEntry(pos, e.Param[0], e.Param[1]);
        } else if (e.pfnFormation != nullptr) {
            e.pfnFormation(pos, e.Param);
        }
    }

    // An enemy's update count only grows, except while the final boss burns; a new enemy seen here
    // has lived one update. So an address holding a count that did not grow past 1 is a new enemy
    // made where a removed one was.
    static bool SameEnemy(const Tracked& tracked, const CEnemy01& enemy) {
        return enemy.iCount > tracked.lastCount ||
               (enemy.iCount == tracked.lastCount && tracked.lastCount > 1);
    }

    void Observe() {
        std::set<const CEnemy01*> present;
        const CTaskList& list = *g_pWorld->pEnemyList;
        for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
            const auto* enemy = dynamic_cast<const CEnemy01*>(task);
            if (enemy == nullptr) {
                continue; // a formation is an invisible leader, never seen itself
            }
            present.insert(enemy);
            auto found = alive_.find(enemy);
            if (found != alive_.end() && !SameEnemy(found->second, *enemy)) {
                Removed(found->second);
                alive_.erase(found);
                found = alive_.end();
            }
            if (found == alive_.end()) {
                found = alive_.emplace(enemy, Tracked{enemy->iCount, enemy->iType, false}).first;
                ++sightings_.brought;
            }
            found->second.lastCount = enemy->iCount;
            found->second.seen =
                found->second.seen || (enemy->iHitEnable == 1 && kit::InCameraView(enemy->fPos));
        }
        for (auto it = alive_.begin(); it != alive_.end();) {
            if (present.count(it->first) == 0) {
                Removed(it->second);
                it = alive_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Removed(const Tracked& tracked) {
        if (!tracked.seen) {
            ++sightings_.removedUnseen[tracked.type];
        }
    }

    int frames_;
    std::map<const CEnemy01*, Tracked> alive_;
    CSightings sightings_;
};

std::string TypeList(const std::map<int, int>& byType, int* total) {
    std::string types;
    *total = 0;
    for (const auto& [type, count] : byType) {
        types += (types.empty() ? "" : ", ") + std::to_string(type);
        *total += count;
    }
    return (byType.size() == 1 ? "type " : "types ") + types;
}

std::vector<std::string> Findings(const CSightings& s) {
    std::vector<std::string> found;
    int unseen = 0;
    if (!s.removedUnseen.empty()) {
        const std::string types = TypeList(s.removedUnseen, &unseen);
        found.push_back(std::to_string(unseen) + " of the " + std::to_string(s.brought) +
                        " enemies it brings (" + types + ") are removed without ever coming into view");
    }
    int bosses = 0;
    if (!s.bossesNeverSeen.empty()) {
        const std::string types = TypeList(s.bossesNeverSeen, &bosses);
        found.push_back(std::string(bosses == 1 ? "a mid-boss" : std::to_string(bosses) + " mid-bosses") +
                        " (" + types + ") never " + (bosses == 1 ? "comes" : "come") +
                        " into view: the stage waits for it forever");
    }
    return found;
}

} // namespace

CScriptChecker::CScriptChecker(float simulatedSeconds) : simulatedSeconds_(simulatedSeconds) {}

bool CScriptChecker::StartWorld() {
    kit::Config config;
    config.backend = kit::BackendKind::Headless;
    if (kit::Init(config) != 0) {
        return false;
    }
    g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
    g_pWorld = new CWorld;
    g_pWorld->HiScoreFile = CHiScoreFile();
    g_pWorld->SetupCamera();
    return true;
}

std::vector<CScriptProblem> CScriptChecker::Check(std::istream& in) {
    ReadPieces(in);
    CheckWords();
    CScript script;
    std::istringstream stage(text_);
    script.Load(stage);
    std::vector<const CScriptEntry*> entries;
    for (const CScriptEntry* e = script.pSentinel->pNext; e != script.pSentinel; e = e->pNext) {
        entries.push_back(e);
    }
    for (const CScriptEntry* e : entries) {
        if (!LineHasProblem(e->Line)) {
            CheckValues(*e);
        }
    }
    CheckOrder(entries);
    CheckEnding(entries);
    Simulate(entries);
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const CScriptProblem& a, const CScriptProblem& b) { return a.Line < b.Line; });
    return problems_;
}

// Lines as the game reads them: a trailing CR dropped, a long line cut into pieces.
void CScriptChecker::ReadPieces(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        ++lineCount_;
        text_ += line + "\n";
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > kLineChars) {
            Report(lineCount_,
                   "the line is longer than 259 characters: the game reads the rest as a line of its own");
        }
        size_t start = 0;
        do {
            // The game reads each piece as a C string: it ends at a NUL byte.
            const std::string piece = line.substr(start, kLineChars);
            pieces_.push_back({lineCount_, piece.substr(0, piece.find('\0'))});
            start += kLineChars;
        } while (start < line.size());
    }
}

// Comments as the game takes them: the markers count only as a whole first word.
void CScriptChecker::CheckWords() {
    bool inComment = false;
    int openedAt = 0;
    for (const Piece& piece : pieces_) {
        const std::vector<std::string> words = Words(piece.text);
        if (words.empty()) {
            continue;
        }
        const std::string& first = words[0];
        if (first == "*/" || first == "/*") {
            openedAt = inComment ? openedAt : piece.line;
            inComment = first == "/*";
        } else if (inComment) {
            if (StartsWith(first, "*/")) {
                Report(piece.line,
                       Quoted(first) + " does not close the comment: the marker must stand alone");
            }
        } else if (StartsWith(first, "/*")) {
            Report(piece.line, Quoted(first) + " does not open a comment: the marker must stand alone");
        } else if (!StartsWith(first, "//") && !StartsWith(first, "*/")) {
            CheckCommand(piece, words);
        }
    }
    if (inComment) {
        Report(openedAt, "the comment opened here is never closed: no line after it is read");
    }
}

// A fault in a line's words: the game skips the line, or reads it otherwise than written.
void CScriptChecker::CheckCommand(const Piece& piece, const std::vector<std::string>& words) {
    const CommandRule* rule = FindRule(words[0]);
    if (rule == nullptr) {
        Report(piece.line, "unknown command " + Quoted(words[0]) + ": the line is skipped");
        return;
    }
    if (words.size() < 2 || words[1] != rule->typeWord) {
        Report(piece.line, Quoted(rule->name) + " needs the type word " + Quoted(rule->typeWord) +
                               (words.size() < 2 ? "" : ", not " + Quoted(words[1])) +
                               ": the line is skipped");
        return;
    }
    std::string missing;
    for (size_t i = 0; i < rule->fields.size(); ++i) {
        if (2 + i >= words.size()) {
            missing += (missing.empty() ? "" : ", ") + std::string(rule->fields[i]);
            continue;
        }
        const std::string& word = words[2 + i];
        const std::string fault = i == 1 || i == 2 ? NumberFault(word) : WholeNumberFault(word);
        if (!fault.empty()) {
            Report(piece.line, Quoted(word) + " " + fault + " (" + rule->fields[i] + ")");
            return;
        }
    }
    if (!missing.empty()) {
        Report(piece.line, "missing numbers: " + missing + ": the line is skipped");
    }
}

void CScriptChecker::CheckValues(const CScriptEntry& e) {
    if (!BringsEnemies(e)) {
        return;
    }
    for (const std::string& fault : {PositionFault("x", e.X), PositionFault("y", e.Y)}) {
        if (!fault.empty()) {
            Report(e.Line, fault);
        }
    }
    const int type = TypeOf(e);
    if (type < 0 || type > 99) {
        Report(e.Line, "unknown type code " + std::to_string(type) + ": type codes are 0 to 99");
    }
    std::string fault;
    if (e.pfnEnemy != nullptr && type != kFinalBoss) {
        fault = PatternFault(e.Param[1]);
    } else if (e.pfnEntry != nullptr && e.Param[0] != 5 && e.Param[0] != 9) {
        fault = "unknown entry kind " + std::to_string(e.Param[0]) + ": the warning blinks and nobody comes";
    } else if (e.pfnFormation != nullptr) {
        fault = FormationFault(e);
    }
    if (!fault.empty()) {
        Report(e.Line, fault);
    }
}

// Only the first pending line is ever looked at: one the clock has already passed stops the stage.
void CScriptChecker::CheckOrder(const std::vector<const CScriptEntry*>& entries) {
    const CScriptEntry* previous = nullptr;
    for (const CScriptEntry* e : entries) {
        if (e->Time < 0) {
            Report(e->Line, "time " + std::to_string(e->Time) +
                                " is below 0: the clock never comes back to it, so the stage stops here");
        } else if (previous != nullptr && e->Time < previous->Time) {
            Report(e->Line, "time " + std::to_string(e->Time) + " is behind line " +
                                std::to_string(previous->Line) + " (time " + std::to_string(previous->Time) +
                                "): the stage stops here");
        }
        previous = e;
    }
}

void CScriptChecker::CheckEnding(const std::vector<const CScriptEntry*>& entries) {
    CheckEndingAfterBlack(entries);
    bool boss = false;
    for (const CScriptEntry* e : entries) {
        if (IsEnding(*e)) {
            if (!boss) {
                Report(e->Line, "the stage ends here with no final boss (type 45) before it");
            }
            return;
        }
        boss = boss || TypeOf(*e) == kFinalBoss;
    }
    Report(std::max(lineCount_, 1), "the stage never ends: it has no \"black\" or \"ending\" line");
}

// The fade to black brings the ending itself once the screen is black, and clears the stage with
// everything still to come: an "ending" line later than that never plays.
void CScriptChecker::CheckEndingAfterBlack(const std::vector<const CScriptEntry*>& entries) {
    const CScriptEntry* black = nullptr;
    for (const CScriptEntry* e : entries) {
        if (e->pfnBlack != nullptr && black == nullptr) {
            black = e;
        } else if (e->pfnEnding != nullptr && black != nullptr && e->Time - black->Time > kFadeTicks) {
            std::ostringstream what;
            what << "this ending comes " << static_cast<float>(e->Time - black->Time) / 10.0f
                 << " s after the fade to black of line " << black->Line
                 << ", which has ended the stage and brought the ending by then: it never plays";
            Report(e->Line, what.str());
        }
    }
}

// Lines with the same numbers play the same way: each is played once.
void CScriptChecker::Simulate(const std::vector<const CScriptEntry*>& entries) {
    using Key = std::tuple<int, float, float, int, int, int, int, int>;
    std::map<Key, std::vector<std::string>> played;
    for (const CScriptEntry* e : entries) {
        if (!BringsEnemies(*e) || LineHasProblem(e->Line)) {
            continue;
        }
        const int command = e->pfnEnemy != nullptr ? 0 : (e->pfnEntry != nullptr ? 1 : 2);
        const Key key{command, e->X, e->Y, e->Param[0], e->Param[1], e->Param[2], e->Param[3], e->Param[4]};
        auto found = played.find(key);
        if (found == played.end()) {
            found = played.emplace(key, Findings(CLineRun(simulatedSeconds_).Play(*e))).first;
        }
        for (const std::string& what : found->second) {
            Report(e->Line, what);
        }
    }
}

void CScriptChecker::Report(int line, std::string what) {
    problems_.push_back({line, std::move(what)});
}

bool CScriptChecker::LineHasProblem(int line) const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [&](const CScriptProblem& p) { return p.Line == line; });
}
