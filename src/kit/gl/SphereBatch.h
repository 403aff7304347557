// Lit spheres, instanced, one record per sphere, so a run of spheres is a single draw call.
// Filled spheres are ray-cast on a quad facing the eye; wire spheres use a shared unit-sphere
// mesh per division count.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "gl/GlApi.h"
#include "gl/ShaderProgram.h"
#include "kit.h"

namespace kit::gl {

struct SphereInstance {
    float x = 0, y = 0, z = 0, radius = 1;
    uint8_t diffuse[4] = {255, 255, 255, 255};
    uint8_t specular[4] = {0, 0, 0, 0};
};

struct SphereLight {
    Vec3 direction; // the way the light travels (the camera's view direction)
    Vec3 eye;       // camera position, for the highlight
    Vec3 up;        // camera up, to orient the quads of filled spheres
};

class SphereBatch {
public:
    SphereBatch() = default;
    SphereBatch(const SphereBatch&) = delete;
    SphereBatch& operator=(const SphereBatch&) = delete;
    ~SphereBatch();

    bool Init();
    void Add(const SphereInstance& sphere) { instances_.push_back(sphere); }
    bool Empty() const { return instances_.empty(); }
    size_t Size() const { return instances_.size(); }
    // Wireframe when `filled` is false; `divisions` shapes only the wireframe.
    void Flush(int divisions, bool filled, const Matrix& viewProjection, const SphereLight& light);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    const Mesh& MeshFor(int divisions);

    struct Lighting {
        ShaderProgram program;
        GLint viewProjection = -1, toLight = -1, rimSide = -1, eye = -1, up = -1;
        bool Build(const char* vertexMain, const char* fragmentMain);
        void Use(const Matrix& viewProjection_, const SphereLight& light) const;
    };

    Lighting mesh_, impostor_;
    GLuint instanceBuffer_ = 0;
    GLuint quadVao_ = 0, quadVertices_ = 0;
    std::map<int, Mesh> meshes_;
    std::vector<SphereInstance> instances_;
};

} // namespace kit::gl
