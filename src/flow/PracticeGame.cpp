// What a whole game's opening leaves behind when it hands over, made at once: the background, the
// main theme, the random sequence every game starts from, the HUD and the heroine.
#include "flow/PracticeGame.h"

#include <map>
#include <string>
#include <vector>

#include "app/World.h"
#include "effect/BackGround.h"
#include "flow/PracticePoints.h"
#include "flow/Script.h"
#include "flow/System.h"
#include "player/Player.h"
#include "task/Maths.h"

namespace {

constexpr unsigned int kGameSeed = 5;
constexpr int kStageTrack = 0;

int BestAt(int clock) {
    std::string problem;
    const std::map<int, int> bests = g_pWorld->PracticeBestsFile.Read(&problem);
    if (!problem.empty()) {
        g_pWorld->SayOnce(problem);
    }
    const auto best = bests.find(clock);
    return best == bests.end() ? 0 : best->second;
}

} // namespace

bool CPracticeGame::Start(int number) {
    const std::vector<CPracticePoint> points = CPracticePoints::OfStageFile();
    if (number < 1 || number > static_cast<int>(points.size())) {
        return false;
    }
    CWorld& world = *g_pWorld;
    world.PracticePoint = number;
    world.PracticeClock = points[number - 1].Clock;
    world.PracticeBest = BestAt(world.PracticeClock);
    new CBackGround();
    StartScript();
    world.pScript->SkipTo(world.PracticeClock);
    if (world.BgmOn == 1) {
        world.PlayBgm(kStageTrack);
    }
    SeedRand(kGameSeed);
    new CSystem();
    new CPlayer();
    return true;
}
