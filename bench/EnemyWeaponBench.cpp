// The cost of the enemies' heaviest frames on the headless kit: many homing lasers stepping their
// chains, and full formations moving their members, per update pass.
#include <benchmark/benchmark.h>

#include "app/World.h"
#include "enemy/EnemyFormation.h"
#include "kit/kit.h"
#include "task/Maths.h"
#include "weapon/HomingLaserList.h"

namespace {

// A bare world: lists, frame time and camera, no assets.
class BenchWorld {
public:
    BenchWorld() {
        kit::Config config;
        config.backend = kit::BackendKind::Headless;
        kit::Init(config);
        g_pWorld = new CWorld;
        g_pWorld->SoundOn = 0;
        g_pWorld->SetupCamera();
        g_pWorld->PlayerHitPos = kit::Vec3{400.0f, 290.0f, 410.0f};
        g_pWorld->PlayerHitScrPos = kit::Vec3{400.0f, 500.0f, 0.5f};
        SeedRand(5);
    }
    ~BenchWorld() {
        delete g_pWorld;
        g_pWorld = nullptr;
        kit::End();
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;
};

// Lasers of fifteen segments, fired again whenever the last ones have left the screen.
void BM_HomingLaserPass(benchmark::State& state) {
    BenchWorld world;
    const int lasers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (g_pWorld->pEnemyBulletList->Count() == 0) {
            state.PauseTiming();
            for (int i = 0; i < lasers; ++i) {
                new CHomingLaserList(kit::Vec3{400.0f, 100.0f, 0.5f}, 1000.0f, 18.0f * i, 15, i % 3);
            }
            state.ResumeTiming();
        }
        g_pWorld->pEnemyBulletList->Move();
    }
    state.counters["tasks"] = lasers * 17;
}
BENCHMARK(BM_HomingLaserPass)->Arg(1)->Arg(20)->Arg(60);

// Twenty-member rings closing and opening, members moving as ordinary enemies too.
void BM_RingFormationPass(benchmark::State& state) {
    BenchWorld world;
    const int rings = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (g_pWorld->pEnemyList->Count() == 0) {
            state.PauseTiming();
            for (int i = 0; i < rings; ++i) {
                new CEnemyFormation(kit::Vec3{400.0f, 290.0f, 400.0f}, 1 + i % 4, 11, 20, 0, 0);
            }
            state.ResumeTiming();
        }
        g_pWorld->pEnemyList->Move();
    }
    state.counters["members"] = rings * 20;
}
BENCHMARK(BM_RingFormationPass)->Arg(1)->Arg(5);

} // namespace

BENCHMARK_MAIN();
