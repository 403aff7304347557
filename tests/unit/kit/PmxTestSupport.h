// Shared helpers of the model tests: where the MMD test files live, whole-file reads, and small
// models built in code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ModelByteWriter.h"
#include "core/PmxModel.h"

namespace kit::core::testing {

// The MMD test files kept in the repository (tests/data/mmd).
inline std::filesystem::path MmdDir() {
    return std::filesystem::path(ZENTROVA_MMD_TEST_DIR);
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
    return bytes;
}

inline PmxBone MakeBone(const std::string& name, PmxVec3 position, int parent) {
    PmxBone bone;
    bone.name = name;
    bone.position = position;
    bone.parent = parent;
    return bone;
}

// A leg standing on the origin's y axis: hip at y 10, knee at 5 (an x hinge bending backwards like
// MMD knees, -180..-0.5 degrees), ankle at 0, and an IK bone at the ankle. One triangle per bone.
inline PmxModel MakeLegModel() {
    PmxModel model;
    model.name = "leg";
    model.bones.push_back(MakeBone("hip", {0, 10, 0}, -1));
    model.bones.push_back(MakeBone("knee", {0, 5, 0}, 0));
    model.bones.push_back(MakeBone("ankle", {0, 0, 0}, 1));
    PmxBone ik = MakeBone("ankle IK", {0, 0, 0}, -1);
    ik.flags |= kPmxBoneIk | kPmxBoneTranslatable;
    ik.ikTarget = 2;
    ik.ikLoops = 40;
    ik.ikLimitAngle = 2.0f;
    PmxIkLink knee{1, true, {-3.14159f, 0, 0}, {-0.008727f, 0, 0}};
    PmxIkLink hip{0, false, {}, {}};
    ik.ikLinks = {knee, hip};
    model.bones.push_back(ik);
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < 3; ++k) {
            PmxVertex v;
            v.position = {static_cast<float>(k), 10.0f - 5 * b, 0};
            v.bones = {b, -1, -1, -1};
            model.vertices.push_back(v);
            model.indices.push_back(static_cast<uint32_t>(b * 3 + k));
        }
    }
    PmxMaterial material;
    material.name = "body";
    material.indexCount = static_cast<int32_t>(model.indices.size());
    model.materials.push_back(material);
    return model;
}

} // namespace kit::core::testing
