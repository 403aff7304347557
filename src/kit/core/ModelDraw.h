// What the renderer needs to draw one model instance: skinned vertices in model space, triangle
// indices, materials in file order and the instance's world transform and opacity.
#pragma once

#include <cstdint>
#include <vector>

#include "kit.h"

namespace kit::core {

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
    float edgeScale = 1;
};

enum class SphereMode { None = 0, Multiply = 1, Add = 2 };

struct ModelMaterial {
    float diffuse[4] = {1, 1, 1, 1}; // rgba
    float specular[3] = {0, 0, 0};
    float specularPower = 0;
    float ambient[3] = {0, 0, 0};
    int texture = -1;       // TextureStore id
    int sphereTexture = -1; // TextureStore id
    SphereMode sphereMode = SphereMode::None;
    int toonTexture = -1; // TextureStore id (the model's own ramp or a built-in one)
    bool doubleSided = false;
    bool drawEdge = false;
    float edgeColor[4] = {0, 0, 0, 1};
    float edgeSize = 1;
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t reducedFirst = 0, reducedCount = 0; // the same in the reduced indices
};

struct ModelDrawData {
    const std::vector<ModelVertex>* vertices = nullptr; // skinned this frame
    const std::vector<uint32_t>* indices = nullptr;
    const std::vector<uint32_t>* reducedIndices = nullptr; // fewer triangles, the same vertices
    const std::vector<ModelMaterial>* materials = nullptr;
    Matrix world; // scale, rotation x then y then z, translation
    float opacity = 1;
    uint64_t meshId = 0; // stable per loaded mesh (duplicates share it)
    uint64_t instanceId = 0;
    uint64_t poseVersion = 0; // changes whenever `vertices` changed
};

} // namespace kit::core
