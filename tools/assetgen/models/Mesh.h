// A model's mesh before it is written out: skinned vertices and triangles grouped by material.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Vector3.h"

namespace models {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0, v = 0;
    std::array<int, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{1, 0, 0, 0};
    float edge = 1; // outline width scale
    int region = 0; // the body region that decides which bones may move it
};

struct MeshTriangle {
    std::array<uint32_t, 3> corners{};
    int material = 0;
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;

    void Append(const Mesh& other);
    // Triangles in material order, as the file lists them; returns the triangle count per material.
    std::vector<int> SortByMaterial(int materialCount);
    Vector3 Low() const;
    Vector3 High() const;
};

} // namespace models
