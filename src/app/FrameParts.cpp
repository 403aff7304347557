// The variants are drawn in turn, never one twice running: a frame that draws what the one before
// it drew is shown again without drawing, which would time nothing.
#include "app/FrameParts.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "app/World.h"
#include "app/WorldListNames.h"
#include "kit/kit.h"

namespace {

struct Variant {
    bool light;
    const char* name;         // the list left out, "whole frame" or "no list"
    const CTaskList* leftOut; // null: nothing left out
    int tasks;
    bool drawsLists;
    std::vector<double> wall, cpu; // ms, of the frames that were drawn
};

double CpuMillis() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

void Draw(CWorld& world, Variant& variant) {
    world.Effects.Set(variant.light ? CEffectsLook::Setting::Light : CEffectsLook::Setting::Full,
                      "frame parts");
    const int64_t repeatedBefore = kit::RepeatedFrames();
    const int64_t start = kit::NowMicros();
    const double cpuStart = CpuMillis();
    kit::ClearScreen();
    if (variant.drawsLists) {
        world.DrawPass(variant.leftOut);
    }
    kit::Flip();
    if (kit::RepeatedFrames() == repeatedBefore) {
        variant.wall.push_back(static_cast<double>(kit::NowMicros() - start) / 1000.0);
        variant.cpu.push_back(CpuMillis() - cpuStart);
    }
}

} // namespace

void CFrameParts::Measure(CWorld& world, std::FILE* out) const {
    const CEffectsLook chosen = world.Effects;
    std::vector<Variant> variants;
    for (const bool light : {false, true}) {
        variants.push_back({light, "whole frame", nullptr, 0, true, {}, {}});
        // The frame's clear and flip alone: what no list can save.
        variants.push_back({light, "no list", nullptr, 0, false, {}, {}});
        for (const NamedTaskList& named : WorldListNames(world)) {
            if (named.list->Count() > 0) {
                variants.push_back({light, named.name, named.list, named.list->Count(), true, {}, {}});
            }
        }
    }
    for (int i = 0; i < repeats_; ++i) {
        for (Variant& variant : variants) {
            Draw(world, variant);
        }
    }
    world.Effects = chosen;
    std::fprintf(out, "frame %d, each variant drawn %d times: median ms per frame, wall and processor\n",
                 frame_, repeats_);
    std::fprintf(out, "%-6s %-22s %6s %8s %8s\n", "look", "left out", "tasks", "wall", "cpu");
    for (const Variant& variant : variants) {
        const char* look = variant.light ? "light" : "full";
        if (variant.wall.empty()) {
            std::fprintf(out, "%-6s %-22s %6d  draws nothing\n", look, variant.name, variant.tasks);
            continue;
        }
        std::fprintf(out, "%-6s %-22s %6d %8.2f %8.2f\n", look, variant.name, variant.tasks,
                     Median(variant.wall), Median(variant.cpu));
    }
    std::fflush(out);
}
