// Draws posed model instances: materials in order with texture, toon ramp, sphere map, specular
// and opacity, then the outline pass for materials that ask for an edge.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/ModelDraw.h"
#include "gl/GlApi.h"
#include "gl/ShaderProgram.h"
#include "gl/TextureCache.h"

namespace kit::gl {

struct ModelView {
    Matrix viewProjection;
    Vec3 lightDirection; // the camera's view direction
    Vec3 eye;
    Vec3 right, up; // camera axes, for sphere-map lookups
    float blendAlpha = 1;
};

class ModelRenderer {
public:
    ModelRenderer() = default;
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;
    ~ModelRenderer();

    bool Init();
    // Depth test and write are set by the caller; culling is set here per material. `reduced`
    // draws the mesh's reduced triangles. Returns how many indices each pass drew from.
    size_t Draw(const core::ModelDrawData& model, const ModelView& view, TextureCache& textures,
                bool reduced);

private:
    struct Buffers {
        GLuint vao = 0, vertices = 0, indices = 0, reducedIndices = 0;
        uint64_t poseVersion = 0;
        size_t vertexCount = 0, indexCount = 0, reducedCount = 0;
    };
    // Which triangles of each material a draw takes.
    struct Triangles {
        bool reduced;
        uint32_t First(const core::ModelMaterial& m) const { return reduced ? m.reducedFirst : m.firstIndex; }
        uint32_t Count(const core::ModelMaterial& m) const { return reduced ? m.reducedCount : m.indexCount; }
    };
    Buffers* Prepare(const core::ModelDrawData& model);
    static void Upload(GLuint buffer, const std::vector<uint32_t>& indices, size_t& uploaded);
    void SetCommonUniforms(const core::ModelDrawData& model, const ModelView& view);
    void DrawMaterial(const core::ModelMaterial& material, Triangles triangles, float opacity,
                      TextureCache& textures);
    void DrawEdge(const core::ModelMaterial& material, Triangles triangles, float opacity);
    GLuint BindTexture(int id, GLenum unit, TextureCache& textures);

    ShaderProgram program_;
    struct {
        GLint world = -1, viewProjection = -1, lightDirection = -1, eye = -1, right = -1, up = -1;
        GLint edgeSize = -1, edgeColor = -1, edgePass = -1;
        GLint diffuse = -1, ambient = -1, specular = -1, specularPower = -1, opacity = -1;
        GLint hasTexture = -1, hasToon = -1, sphereMode = -1;
        GLint texture = -1, toon = -1, sphere = -1;
    } uniforms_;
    std::unordered_map<uint64_t, Buffers> instances_;
};

} // namespace kit::gl
