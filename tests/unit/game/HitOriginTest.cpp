// Where a hit on the heroine came from: every enemy, formation member, entry's arrival, split piece,
// bullet and laser remembers the stage line behind it, bullets and lasers the attack kind too; her
// hits name their cause and that line, and the trace writes them.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "PlayerFixture.h"
#include "app/MakerScope.h"
#include "app/TraceWriter.h"
#include "app/WorldHash.h"
#include "effect/Bullet01.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyFormation.h"
#include "flow/Script.h"
#include "weapon/HomingLaser.h"
#include "weapon/HomingLaserList.h"

namespace {

// Line 2 stands firing aimed bullets (kind 1), line 3 stands firing laser pairs (kind 3), line 4 is
// a block of four, line 5 a warning whose wanderer dives firing a straight laser (kind 4), and line
// 6 a large blue that is shot down into five smalls.
const char* const kStage = "// what each line brings remembers it\n"
                           "enemy enemy01 0 440.0 300.0 11 999\n"
                           "enemy enemy01 0 440.0 300.0 22 999\n"
                           "enemyfor formation 0 480.0 300.0 7 10 0 2 2\n"
                           "enemyent enemyentry 0 400.0 300.0 5 12\n"
                           "enemy enemy01 0 380.0 300.0 31 0\n";

class HitOriginTest : public PlayerFixture {
protected:
    void StartStage(const char* text) {
        auto* script = new CScript;
        std::istringstream in(text);
        script->Load(in);
        script->Hold = 0;
        World().pScript = script;
    }

    // Each enemy by its type and pattern, with the lines it was seen with.
    static std::map<std::pair<int, int>, std::set<int>> EnemyLines() {
        std::map<std::pair<int, int>, std::set<int>> lines;
        for (CEnemy* enemy : TasksOf<CEnemy>(*World().pEnemyList)) {
            const bool leader = dynamic_cast<CEnemyFormation*>(enemy) != nullptr;
            lines[{enemy->iType, leader ? -1 : enemy->iPattern}].insert(enemy->iStageLine);
        }
        return lines;
    }

    // The (line, attack kind) pairs of the bullets in flight, lasers apart.
    static std::set<std::pair<int, int>> BulletOrigins(bool lasers) {
        std::set<std::pair<int, int>> origins;
        for (CBullet* bullet : TasksOf<CBullet>(*World().pEnemyBulletList)) {
            const bool laser = dynamic_cast<CHomingLaser*>(bullet) != nullptr ||
                               dynamic_cast<CHomingLaserList*>(bullet) != nullptr;
            if (laser == lasers) {
                origins.insert({bullet->iStageLine, bullet->iAttackKind});
            }
        }
        return origins;
    }

    static std::string TraceLine(const std::string& path) {
        {
            CTraceWriter trace;
            EXPECT_TRUE(trace.Open(path));
            trace.Write(1, World(), {});
        }
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    }
};

TEST_F(HitOriginTest, EverythingALineBringsRemembersIt) {
    StartStage(kStage);
    Frames(20);
    using Lines = std::map<std::pair<int, int>, std::set<int>>;
    EXPECT_EQ(EnemyLines(),
              (Lines{{{11, 999}, {2}}, {{22, 999}, {3}}, {{10, -1}, {4}}, {{10, 0}, {4}}, {{31, 0}, {6}}}));
    EXPECT_EQ(BulletOrigins(false), (std::set<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(BulletOrigins(true), (std::set<std::pair<int, int>>{{3, 3}}));

    for (CEnemy01* enemy : TasksOf<CEnemy01>(*World().pEnemyList)) {
        if (enemy->iType == 31) {
            enemy->fHP = 0.0f; // shot down: it breaks into five smalls
        }
    }
    World().pEnemyBulletList->Clear();
    Frames(150); // the warning has given way to its wanderer
    const Lines lines = EnemyLines();
    EXPECT_EQ(lines.at({11, 5}), std::set<int>{6}) << "the pieces of a split come from its line";
    EXPECT_EQ(lines.at({12, 5}), std::set<int>{5}) << "a warning's enemy comes from the warning's line";
    EXPECT_EQ(World().MakerLine, 0) << "nothing is made in a line's name once it is done";
    EXPECT_EQ(World().MakerAttack, -1);
}

TEST_F(HitOriginTest, AHitNamesItsCauseLineAndAttack) {
    const struct {
        const char* cause;
        int line, attack;
    } cases[] = {{"bullet", 9, 13}, {"laser", 12, 4}, {"body", 7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        CPlayer& player = SpawnAfterEntry();
        const std::string cause = c.cause;
        {
            const CMakerScope maker(c.line, c.attack);
            if (cause == "bullet") {
                new CBullet01(player.scrHitPos, 0.0f, 0.0f);
            } else if (cause == "laser") {
                new CHomingLaserList(player.scrHitPos, 1000.0f, 0.0f, 3, 1);
            } else {
                new CEnemy01(player.fHitPos, nullptr, 12, 0);
            }
        }
        player.CheckHit();
        EXPECT_EQ(player.iHits, 1);
        EXPECT_EQ(player.iLife, 5);
        const std::string expected =
            "\"hits\":1,\"lasthit\":{\"cause\":\"" + cause + "\",\"line\":" + std::to_string(c.line) +
            (cause == "body" ? ",\"type\":12}" : ",\"attack\":" + std::to_string(c.attack) + "}");
        const std::string line = TraceLine((Scratch() / "trace.jsonl").string());
        EXPECT_NE(line.find(expected), std::string::npos) << line;
        const uint64_t hash = WorldHash(World());
        player.iHits = 0;
        player.iLastHitBy = -1;
        player.iLastHitLine = 0;
        EXPECT_EQ(WorldHash(World()), hash) << "the note is for the trace alone, not game state";
        World().ClearAllButGameSystem();
    }
}

} // namespace
