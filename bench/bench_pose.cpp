// Posing, skinning and draw-data preparation of a heroine-sized model per frame: 10,000 vertices
// weighted to 100 bones (BDEF2 and BDEF4), two leg IK chains and a motion keying every bone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/Models.h"
#include "core/PmxWriter.h"
#include "core/VmdWriter.h"

namespace {

using namespace kit::core;

constexpr int kBones = 100;
constexpr int kVertices = 10000;

PmxBone Bone(const std::string& name, PmxVec3 position, int parent) {
    PmxBone bone;
    bone.name = name;
    bone.position = position;
    bone.parent = parent;
    return bone;
}

// Two legs (hip, knee, ankle with an IK bone each) and a spine of chained bones for the rest.
PmxModel MakeModel() {
    PmxModel model;
    for (int side = 0; side < 2; ++side) {
        const float x = side ? -1.0f : 1.0f;
        // Index of this side's hip: 0, then 4. The knee, ankle and IK bone follow at base + 1, + 2
        // and + 3, and the parents and IK links below rely on that order.
        const int base = static_cast<int>(model.bones.size());
        model.bones.push_back(Bone("hip" + std::to_string(side), {x, 10, 0}, -1));
        model.bones.push_back(Bone("knee" + std::to_string(side), {x, 5, 0}, base));
        model.bones.push_back(Bone("ankle" + std::to_string(side), {x, 0, 0}, base + 1));
        PmxBone ik = Bone("ik" + std::to_string(side), {x, 0, 0}, -1);
        ik.flags |= kPmxBoneIk | kPmxBoneTranslatable;
        ik.ikTarget = base + 2;
        ik.ikLoops = 40;
        ik.ikLimitAngle = 2;
        // The links run from the ankle upwards: the knee first, held to about -180 to -0.5 degrees
        // around x and fixed around y and z, then the hip without limits.
        ik.ikLinks = {{base + 1, true, {-3.14159f, 0, 0}, {-0.0087f, 0, 0}}, {base, false, {}, {}}};
        model.bones.push_back(ik);
    }
    while (model.bones.size() < kBones) {
        const int index = static_cast<int>(model.bones.size());
        // The legs take indices 0 to 7, so bone 8 starts a chain of its own and each later bone
        // hangs from the one before, 92 deep. Another bone in the legs would mean changing both 8s
        // here.
        const int parent = index == 8 ? -1 : index - 1;
        model.bones.push_back(Bone("b" + std::to_string(index), {0, 10 + 0.1f * (index - 8), 0}, parent));
    }
    for (int i = 0; i < kVertices; ++i) {
        PmxVertex v;
        const float angle = i * 0.37f;
        v.position = {std::cos(angle), 0.002f * i, std::sin(angle)};
        v.normal = {std::cos(angle), 0, std::sin(angle)};
        const int bone = i % kBones;
        // Vertices 0, 3, 6 and so on, 3,334 in all, get four bones and the other 6,666 get two.
        // Both sets of weights add up to 1, and the modulo wraps the bones: one starting at 99
        // goes on to 0, 1 and 2.
        if (i % 3 == 0) {
            v.weightType = PmxWeightType::Bdef4;
            v.bones = {bone, (bone + 1) % kBones, (bone + 2) % kBones, (bone + 3) % kBones};
            v.weights = {0.4f, 0.3f, 0.2f, 0.1f};
        } else {
            v.weightType = PmxWeightType::Bdef2;
            v.bones = {bone, (bone + 1) % kBones, -1, -1};
            v.weights = {0.7f, 0.3f, 0, 0};
        }
        model.vertices.push_back(v);
    }
    // Each vertex but the last two starts a triangle with its next two, giving 9,998 triangles and
    // 29,994 indices, which the single material must cover in full.
    for (int i = 0; i + 2 < kVertices; ++i)
        model.indices.insert(model.indices.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
    PmxMaterial material;
    material.indexCount = static_cast<int32_t>(model.indices.size());
    model.materials.push_back(material);
    return model;
}

// Every bone turns a little over 60 frames; the IK bones step forwards and up.
VmdMotion MakeMotion(const PmxModel& model) {
    VmdMotion motion;
    for (const PmxBone& bone : model.bones) {
        motion.boneKeys.push_back({bone.name, 0, {}, {0, 0, 0, 1}, {}});
        // The rotation is a nearly unit quaternion with w last, a turn of about 13 degrees.
        VmdBoneKey end{bone.name, 60, {}, {0.05f, 0.1f, 0, 0.9937f}, {}};
        end.curves[3] = {64, 0, 64, 127};
        // This brings the ankle's goal to about 7.3 from the hip (7 down, 2 forward). The straight
        // leg is 10 long, so the solver has to bend the knee.
        if (bone.Has(kPmxBoneIk)) end.position = {0, 3, -2};
        motion.boneKeys.push_back(end);
    }
    return motion;
}

void BM_PoseSkinAndPrepareDraw(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "zentrova-bench-pose";
    std::filesystem::create_directories(dir);
    const PmxModel model = MakeModel();
    WritePmxFile((dir / "Bench.pmx").string(), model);
    // Neither Load nor Attach is given this path, so the motion has to be found from the model's:
    // keep the two names paired and both files written before Load.
    WriteVmdFile((dir / "Bench000.vmd").string(), MakeMotion(model));
    const int handle = Models().Load((dir / "Bench.pmx").string());
    const int attach = Models().Attach(handle, 0);
    if (handle < 0 || attach < 0) {
        state.SkipWithError("the benchmark model did not load");
        return;
    }
    float time = 0;
    for (auto _ : state) {
        // The time wraps from 59.5 to 0, staying inside the motion's 60 frames and giving 120
        // different poses before they repeat.
        time = std::fmod(time + 0.5f, 60.0f); // a new time every frame: the pose is never cached
        Models().SetTime(handle, attach, time);
        const ModelDrawData* draw = Models().PrepareDraw(handle);
        benchmark::DoNotOptimize(draw->vertices->data());
    }
    Models().Clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PoseSkinAndPrepareDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
