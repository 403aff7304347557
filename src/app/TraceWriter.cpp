// Writing trace lines. `t` is the world's GameTime: the sum of OneFrameTime over unpaused frames.
// The player, her sight, the stage script, the ending, the boss, the shield, the CONTINUE? screen
// and a practice are written as null while they are not in play.
#include "app/TraceWriter.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "app/DataFolder.h"
#include "app/World.h"
#include "app/WorldActors.h"
#include "app/WorldListNames.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyMove.h"
#include "flow/Continue.h"
#include "flow/OptionsScreen.h"
#include "flow/PracticeScreen.h"
#include "flow/ReplaysScreen.h"
#include "flow/ScoresScreen.h"
#include "flow/Script.h"
#include "flow/Title.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "scene/Ending.h"
#include "weapon/LockOnSight.h"

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangled);
}

// Sounds are loaded by their path inside the data folder; the trace names them that way.
std::string PathInDataFolder(const std::string& path) {
    const std::string prefix = CDataFolder::Root() + "/";
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

} // namespace

CTraceWriter::~CTraceWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool CTraceWriter::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void CTraceWriter::Write(int frame, const CWorld& world, const std::vector<kit::SoundEvent>& sounds) {
    if (file_ == nullptr) {
        return;
    }
    line_.clear();
    line_ += '{';
    Key("frame");
    Number(frame);
    Key("t");
    Number(static_cast<double>(world.GameTime));
    WriteLists(world);
    WriteSystemTasks(world);
    Key("score");
    Number(world.Score);
    Key("hiscore");
    Number(world.HiScore);
    Key("pause");
    Number(world.PauseFlag);
    Key("quit");
    Number(world.QuitFlag);
    WriteContinues(world);
    WritePractice(world);
    WriteMenus(world);
    WritePlayer(world);
    WriteSight(world);
    WriteScript(world);
    WriteEnding(world);
    WriteEnemies(world);
    WriteBoss(world);
    WriteShield(world);
    WriteBgm(world);
    WriteSounds(sounds);
    line_ += "}\n";
    // Each line reaches the file at once, so a run that dies leaves its trace up to the last frame.
    std::fwrite(line_.data(), 1, line_.size(), file_);
    std::fflush(file_);
}

void CTraceWriter::WriteLists(const CWorld& world) {
    Key("lists");
    line_ += '{';
    bool first = true;
    for (const NamedTaskList& named : WorldListNames(world)) {
        if (!first) {
            line_ += ',';
        }
        first = false;
        String(named.name);
        line_ += ':';
        Number(named.list->Count());
    }
    line_ += '}';
}

void CTraceWriter::WriteSystemTasks(const CWorld& world) {
    Key("system");
    line_ += '[';
    bool first = true;
    WriteTaskNames(*world.pSystemListList, first);
    WriteTaskNames(*world.pGameSystemList, first);
    line_ += ']';
}

void CTraceWriter::WriteTaskNames(const CTaskList& list, bool& first) {
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        if (!first) {
            line_ += ',';
        }
        first = false;
        String(ClassName(*task));
    }
}

// The continues this game has taken, and the CONTINUE? screen while it is up: its number and
// the seconds into it.
void CTraceWriter::WriteContinues(const CWorld& world) {
    Key("continues");
    Number(world.ContinuesTaken);
    Key("continue");
    const CContinue* screen = ContinueScreen(world);
    if (screen == nullptr) {
        line_ += "null";
        return;
    }
    line_ += "{\"count\":";
    Number(screen->Count);
    line_ += ",\"time\":";
    Number(static_cast<double>(screen->Timer));
    line_ += '}';
}

// A practice game's point, the stage clock it started at and its best so far; null in a whole game.
void CTraceWriter::WritePractice(const CWorld& world) {
    Key("practice");
    if (world.PracticePoint == 0) {
        line_ += "null";
        return;
    }
    line_ += "{\"point\":";
    Number(world.PracticePoint);
    line_ += ",\"clock\":";
    Number(world.PracticeClock);
    line_ += ",\"best\":";
    Number(world.PracticeBest);
    line_ += '}';
}

// The game's own menus while they show: the title's cursor, the screen open over it with its
// cursor, the OPTIONS page, whether a question waits (a replay to delete, a key to choose), and the
// continues the next game allows, which OPTIONS sets. Null under the rules of runs recorded before
// those menus, and while neither the title's menu nor a screen shows.
void CTraceWriter::WriteMenus(const CWorld& world) {
    Key("menu");
    const CTitle* title = TitleScreen(world);
    const bool titleMenu = title != nullptr && title->MenuShown == 1 && title->Timer > 20.0f;
    const CPracticeScreen* practice = PracticeScreen(world);
    const CReplaysScreen* replays = ReplaysScreen(world);
    const CScoresScreen* scores = ScoresScreen(world);
    const COptionsScreen* options = OptionsScreen(world);
    const CMenu* menu = practice  ? &practice->Menu
                        : replays ? &replays->Menu
                        : scores  ? &scores->Menu
                        : options ? &options->Menu
                                  : nullptr;
    if (world.GameMenus == 0 || (!titleMenu && menu == nullptr)) {
        line_ += "null";
        return;
    }
    const char* const pages[] = {"pages", "display", "sound", "controls", "game"};
    line_ += "{\"title\":";
    NumberOrNull(titleMenu, titleMenu ? title->Cursor : 0);
    line_ += ",\"screen\":";
    if (menu == nullptr) {
        line_ += "null";
    } else {
        String(practice ? "practice" : replays ? "replays" : scores ? "scores" : "options");
    }
    line_ += ",\"cursor\":";
    NumberOrNull(menu != nullptr, menu != nullptr ? menu->Cursor : 0);
    line_ += ",\"page\":";
    if (options == nullptr) {
        line_ += "null";
    } else {
        String(pages[options->Page]);
    }
    line_ += ",\"question\":";
    Number((replays != nullptr && replays->Asking == 1) || (options != nullptr && options->Choosing >= 0)
               ? 1
               : 0);
    line_ += ",\"continues\":";
    Number(world.ContinuesAllowed);
    line_ += '}';
}

// The heroine while she is in play: world pos [x, y, z], screen hit point [x, y], life, motion and
// the dead, eventdead and invincible flags.
void CTraceWriter::WritePlayer(const CWorld& world) {
    Key("player");
    if (world.pPlayer == nullptr) {
        line_ += "null";
        return;
    }
    const CPlayer& player = *world.pPlayer;
    line_ += "{\"pos\":[";
    Number(static_cast<double>(player.fPos.x));
    line_ += ',';
    Number(static_cast<double>(player.fPos.y));
    line_ += ',';
    Number(static_cast<double>(player.fPos.z));
    line_ += "],\"hit\":[";
    Number(static_cast<double>(player.scrHitPos.x));
    line_ += ',';
    Number(static_cast<double>(player.scrHitPos.y));
    line_ += "],\"life\":";
    Number(player.iLife);
    line_ += ",\"motion\":";
    Number(player.Motion);
    line_ += ",\"dead\":";
    Number(player.Dead);
    line_ += ",\"eventdead\":";
    Number(player.EventDead);
    line_ += ",\"invincible\":";
    Number(player.Invincible);
    line_ += ",\"eventflag\":";
    Number(player.eventflag);
    line_ += ",\"centerflag\":";
    Number(player.centerflag);
    WriteLastHit(player);
    line_ += '}';
}

// How many hits she has taken and what the last one was: the cause (her body against an enemy's, a
// bullet or a laser), the stage file line it came from (0: none), and the enemy's type code or the
// attack kind that fired.
void CTraceWriter::WriteLastHit(const CPlayer& player) {
    line_ += ",\"hits\":";
    Number(player.iHits);
    line_ += ",\"lasthit\":";
    if (player.iLastHitBy < 0) {
        line_ += "null";
        return;
    }
    static const char* const kCauses[] = {"body", "bullet", "laser"};
    line_ += "{\"cause\":";
    String(kCauses[player.iLastHitBy]);
    line_ += ",\"line\":";
    Number(player.iLastHitLine);
    if (player.iLastHitBy == CPlayer::kHitByBody) {
        line_ += ",\"type\":";
        Number(player.iLastHitType);
    } else {
        line_ += ",\"attack\":";
        Number(player.iLastHitAttack);
    }
    line_ += '}';
}

// The heroine's lock-on sight: whether X holds it out, its centre on screen and the locks it holds.
void CTraceWriter::WriteSight(const CWorld& world) {
    Key("sight");
    if (world.pPlayer == nullptr || world.pPlayer->pSight == nullptr) {
        line_ += "null";
        return;
    }
    const CLockOnSight& sight = *world.pPlayer->pSight;
    line_ += "{\"active\":";
    Number(sight.iActive);
    line_ += ",\"pos\":[";
    Number(static_cast<double>(sight.fPos.x));
    line_ += ',';
    Number(static_cast<double>(sight.fPos.y));
    line_ += "],\"locks\":";
    Number(sight.CountLocks());
    line_ += '}';
}

// The script's clock, pending entries and hold.
void CTraceWriter::WriteScript(const CWorld& world) {
    Key("script");
    if (world.pScript == nullptr) {
        line_ += "null";
        return;
    }
    line_ += "{\"clock\":";
    Number(world.pScript->TimeCounter);
    line_ += ",\"pending\":";
    Number(world.pScript->EntryCount);
    line_ += ",\"hold\":";
    Number(world.pScript->Hold);
    line_ += '}';
}

// The ending's two clocks: the pictures' (which a skip sets to the end) and the texts'.
void CTraceWriter::WriteEnding(const CWorld& world) {
    Key("ending");
    const CEnding* ending = Ending(world);
    if (ending == nullptr) {
        line_ += "null";
        return;
    }
    line_ += "{\"pict\":";
    Number(static_cast<double>(ending->fPictTime));
    line_ += ",\"credit\":";
    Number(static_cast<double>(ending->fCreditTime));
    line_ += '}';
}

// Each enemy's type, world pos [x, y] and hp, in list order.
void CTraceWriter::WriteEnemies(const CWorld& world) {
    Key("enemies");
    line_ += '[';
    const CTaskList& list = *world.pEnemyList;
    for (const CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
        const CEnemy& enemy = static_cast<const CEnemy&>(*task);
        if (line_.back() != '[') {
            line_ += ',';
        }
        line_ += "{\"type\":";
        Number(enemy.iType);
        line_ += ",\"pos\":[";
        Number(static_cast<double>(enemy.fPos.x));
        line_ += ',';
        Number(static_cast<double>(enemy.fPos.y));
        line_ += "],\"hp\":";
        Number(static_cast<double>(enemy.fHP));
        line_ += '}';
    }
    line_ += ']';
}

// The final boss while it lives: its stage's pattern, hit points and the pattern's clock.
void CTraceWriter::WriteBoss(const CWorld& world) {
    Key("boss");
    const CEnemy01* boss = FinalBoss(world);
    if (boss == nullptr) {
        line_ += "null";
        return;
    }
    line_ += "{\"pattern\":";
    Number(boss->iPattern);
    line_ += ",\"hp\":";
    Number(static_cast<double>(boss->fHP));
    line_ += ",\"time\":";
    Number(static_cast<double>(boss->pMove->fTime));
    line_ += '}';
}

// The CEO shield while it stands: its clock and whether it is fading out.
void CTraceWriter::WriteShield(const CWorld& world) {
    Key("shield");
    const CShieldCEO* shield = Shield(world);
    if (shield == nullptr) {
        line_ += "null";
        return;
    }
    line_ += "{\"time\":";
    Number(static_cast<double>(shield->fTime));
    line_ += ",\"end\":";
    Number(shield->End);
    line_ += '}';
}

void CTraceWriter::WriteBgm(const CWorld& world) {
    const int track = world.BgmNo >= 0 && world.BgmNo < 5 ? world.BgmNo : 0;
    Key("bgm");
    line_ += '{';
    String("track");
    line_ += ':';
    Number(world.BgmNo);
    line_ += ',';
    String("volume");
    line_ += ':';
    Number(static_cast<double>(world.BgmVolume[track]));
    line_ += ',';
    String("playing");
    line_ += kit::SoundPlaying(world.hBgm[track]) == 1 ? ":true}" : ":false}";
}

void CTraceWriter::WriteSounds(const std::vector<kit::SoundEvent>& sounds) {
    Key("sounds");
    line_ += '[';
    bool first = true;
    for (const kit::SoundEvent& event : sounds) {
        if (event.kind != kit::SoundEventKind::Play) {
            continue;
        }
        if (!first) {
            line_ += ',';
        }
        first = false;
        String(PathInDataFolder(kit::SoundPath(event.sound)));
    }
    line_ += ']';
}

void CTraceWriter::Key(const char* name) {
    if (line_.size() > 1) {
        line_ += ',';
    }
    String(name);
    line_ += ':';
}

void CTraceWriter::String(const std::string& text) {
    line_ += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            line_ += '\\';
            line_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            line_ += escaped;
        } else {
            line_ += c;
        }
    }
    line_ += '"';
}

// Nine significant digits keep every float of the world exact; JSON has no NaN or infinity.
void CTraceWriter::Number(double value) {
    if (!std::isfinite(value)) {
        line_ += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    line_ += text;
}

void CTraceWriter::NumberOrNull(bool present, int value) {
    if (present) {
        Number(value);
    } else {
        line_ += "null";
    }
}

void CTraceWriter::Number(int value) {
    line_ += std::to_string(value);
}

const std::string& CTraceWriter::ClassName(const CTask& task) {
    const std::type_index type(typeid(task));
    auto found = classNames_.find(type);
    if (found == classNames_.end()) {
        found = classNames_.emplace(type, Demangle(type.name())).first;
    }
    return found->second;
}
