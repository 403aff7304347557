// Fuzzes the VMD reader, and samples whatever it accepts on a small IK leg at a few times.
#include <cstddef>
#include <cstdint>

#include "core/PosedModel.h"
#include "core/VmdReader.h"

namespace {

// A hip, a knee limited like MMD's, an ankle and its IK bone; bone names match what a fuzzed
// motion can key.
kit::core::PmxModel LegModel() {
    using namespace kit::core;
    PmxModel model;
    const char* names[] = {"hip", "knee", "ankle"};
    for (int i = 0; i < 3; ++i) {
        PmxBone bone;
        bone.name = names[i];
        bone.position = {0, 10.0f - 5 * i, 0};
        bone.parent = i - 1;
        model.bones.push_back(bone);
    }
    PmxBone ik;
    ik.name = "ik";
    ik.flags |= kPmxBoneIk | kPmxBoneTranslatable;
    ik.ikTarget = 2;
    ik.ikLoops = 10;
    ik.ikLinks = {{1, true, {-3.14f, 0, 0}, {-0.01f, 0, 0}}, {0, false, {}, {}}};
    model.bones.push_back(ik);
    PmxVertex vertex;
    vertex.bones = {2, -1, -1, -1};
    model.vertices = {vertex, vertex, vertex};
    model.indices = {0, 1, 2};
    PmxMorph morph;
    morph.name = "a";
    morph.vertexOffsets = {{0, {0, 1, 0}}};
    model.morphs.push_back(morph);
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::core::VmdMotion motion;
    if (!kit::core::ReadVmd(data, size, motion)) return 0;
    static const kit::core::PmxModel leg = LegModel();
    auto mesh = std::make_shared<kit::core::ModelMesh>(leg, 1);
    mesh->SetMotion(0, motion);
    kit::core::PosedModel posed(mesh);
    const int attach = posed.Attach(0);
    for (float time : {-1.0f, 0.0f, 0.5f, 7.25f, posed.TotalTime(attach), 1e9f}) {
        posed.SetTime(attach, time);
        posed.Update();
    }
    return 0;
}
