// The reduced triangles a software renderer draws small figures from: far fewer where the shape
// allows, the same surface, and a textured material's triangles all kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "PmxTestSupport.h"
#include "core/MeshReduction.h"
#include "core/ModelMesh.h"

namespace kit::core {
namespace {

// A flat square of n x n cells, two triangles each, in the z = 0 plane.
std::vector<ModelVertex> GridVertices(int n) {
    std::vector<ModelVertex> vertices;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            ModelVertex v;
            v.position = {static_cast<float>(x), static_cast<float>(y), 0};
            vertices.push_back(v);
        }
    }
    return vertices;
}

std::vector<uint32_t> GridTriangles(int n) {
    std::vector<uint32_t> triangles;
    const auto at = [n](int x, int y) { return static_cast<uint32_t>(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            triangles.insert(triangles.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            triangles.insert(triangles.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    return triangles;
}

float Area(const std::vector<uint32_t>& triangles, const std::vector<ModelVertex>& vertices) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3 a = vertices[triangles[i]].position, b = vertices[triangles[i + 1]].position,
                   c = vertices[triangles[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(MeshReductionTest, AFlatSheetKeepsItsOutlineAndAreaFromFarFewerTriangles) {
    const std::vector<ModelVertex> vertices = GridVertices(16);
    const std::vector<uint32_t> whole = GridTriangles(16);
    const std::vector<uint32_t> reduced = ReducedTriangles(whole, vertices);
    ASSERT_EQ(reduced.size() % 3, 0u);
    EXPECT_LT(reduced.size(), whole.size() / 4);
    for (const uint32_t index : reduced) {
        ASSERT_LT(index, vertices.size());
    }
    // Its open edges stay put, so the sheet still covers just the square it did.
    EXPECT_NEAR(Area(reduced, vertices), 256.0f, 0.01f);
}

TEST(MeshReductionTest, WhatIsNotWholeTrianglesComesBackAsItWas) {
    const std::vector<ModelVertex> vertices = GridVertices(2);
    const struct {
        const char* what;
        std::vector<uint32_t> triangles;
    } cases[] = {
        {"nothing", {}},
        {"a triangle and one index over", {0, 1, 4, 3}},
        {"an index past the vertices", {0, 1, 4, 0, 4, 99}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReducedTriangles(c.triangles, vertices), c.triangles) << c.what;
    }
}

// Her own model: every material's reduced triangles lie in the reduced list, the textured one (her
// face) keeps every triangle, and she is drawn from well under half of them.
TEST(MeshReductionTest, HerReducedMeshKeepsHerFaceWhole) {
    std::array<int, 10> toons;
    toons.fill(-1);
    const std::unique_ptr<ModelMesh> mesh =
        ModelMesh::Load(std::string(ZENTROVA_DATA_DIR) + "/Oru/Oru.pmx", 1, toons);
    ASSERT_NE(mesh, nullptr);
    const std::vector<uint32_t>& whole = mesh->Indices();
    const std::vector<uint32_t>& reduced = mesh->ReducedIndices();
    EXPECT_LT(reduced.size(), whole.size() * 45 / 100) << whole.size() / 3 << " triangles";
    int textured = 0;
    for (const ModelMaterial& material : mesh->Materials()) {
        ASSERT_LE(material.reducedFirst + material.reducedCount, reduced.size());
        if (material.texture < 0) {
            EXPECT_LE(material.reducedCount, material.indexCount);
            continue;
        }
        ++textured;
        ASSERT_EQ(material.reducedCount, material.indexCount);
        EXPECT_TRUE(std::equal(whole.begin() + material.firstIndex,
                               whole.begin() + material.firstIndex + material.indexCount,
                               reduced.begin() + material.reducedFirst));
    }
    EXPECT_EQ(textured, 1);
    mesh->ReleaseTextures();
}

} // namespace
} // namespace kit::core
