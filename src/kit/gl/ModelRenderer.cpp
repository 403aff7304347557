// Model drawing. Vertices are uploaded per instance whenever its pose changes; front faces wind
// clockwise on screen, which the targets' top-down row order turns into GL's counter-clockwise.
#include "gl/ModelRenderer.h"

#include <cstddef>
#include <string>

#include "gl/ClipSpace.h"

namespace kit::gl {

namespace {

// Draws skinned or posed models with one shader program in two passes: first each material's body,
// then an inflated back-face shell as its outline. Draw is the way in: Prepare creates or
// refreshes the instance's buffers, SetCommonUniforms loads what the whole model shares, and
// DrawMaterial and DrawEdge set the rest per material. Init has to succeed before the first Draw.
// Both passes share the program's uniforms and the GL culling state, so each sets what the other
// changed. This string has no version line of its own; Init puts that and the ToTargetClip helper
// in front.
const char* kVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aEdgeScale;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uEdgeSize;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
// An edge of size 1 stays about one pixel wide at any distance.
const float kEdgePerDistance = 0.0012;
void main() {
    vec3 world = (uWorld * vec4(aPosition, 1.0)).xyz;
    vec3 normal = normalize((uWorld * vec4(aNormal, 0.0)).xyz);
    world += normal * (uEdgeSize * aEdgeScale * distance(world, uEye) * kEdgePerDistance);
    gl_Position = ToTargetClip(uViewProjection * vec4(world, 1.0));
    vNormal = normal;
    vWorld = world;
    vUv = aUv;
}
)";

// With a toon ramp the diffuse term stays at full strength and the ramp does the shading: its row
// is 0.5 - facing * 0.5, so a surface facing the light reads 0, one side-on 0.5 and one facing
// away 1. Sphere mode 1 multiplies, any other nonzero mode adds. The sphere lookup uses the
// camera's right and up axes, so a normal along uRight reads u = 1, v = 0.5. The edge pass returns
// before any texture is sampled.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec3 uRight;
uniform vec3 uUp;
uniform bool uEdgePass;
uniform vec4 uEdgeColor;
uniform vec4 uDiffuse;
uniform vec3 uAmbient;
uniform vec3 uSpecular;
uniform float uSpecularPower;
uniform float uOpacity;
uniform bool uHasTexture;
uniform bool uHasToon;
uniform int uSphereMode;
uniform sampler2D uTexture;
uniform sampler2D uToon;
uniform sampler2D uSphere;
out vec4 fragColor;
void main() {
    if (uEdgePass) {
        fragColor = vec4(uEdgeColor.rgb, uEdgeColor.a * uOpacity);
        return;
    }
    vec3 normal = normalize(vNormal);
    vec3 toLight = -normalize(uLightDirection);
    float facing = dot(normal, toLight);
    float lit = uHasToon ? 1.0 : max(facing, 0.0);
    vec4 color = vec4(clamp(uDiffuse.rgb * lit + uAmbient, 0.0, 1.0), uDiffuse.a);
    if (uHasTexture) color *= texture(uTexture, vUv);
    if (uSphereMode != 0) {
        vec2 sphereUv = vec2(dot(normal, uRight), -dot(normal, uUp)) * 0.5 + 0.5;
        vec3 sphere = texture(uSphere, sphereUv).rgb;
        color.rgb = uSphereMode == 1 ? color.rgb * sphere : color.rgb + sphere;
    }
    if (uHasToon) color.rgb *= texture(uToon, vec2(0.5, 0.5 - facing * 0.5)).rgb;
    if (uSpecularPower > 0.0) {
        vec3 halfway = normalize(toLight + normalize(uEye - vWorld));
        color.rgb += uSpecular * pow(max(dot(normal, halfway), 0.0), uSpecularPower);
    }
    fragColor = vec4(min(color.rgb, vec3(1.0)), color.a * uOpacity);
}
)";

} // namespace

// The GL context must still be current here, since the names are deleted through it. Deleting the
// name 0 does nothing.
ModelRenderer::~ModelRenderer() {
    for (auto& [id, buffers] : instances_) {
        glDeleteBuffers(1, &buffers.vertices);
        glDeleteBuffers(1, &buffers.indices);
        glDeleteBuffers(1, &buffers.reducedIndices);
        glDeleteVertexArrays(1, &buffers.vao);
    }
}

bool ModelRenderer::Init() {
    // GLSL wants the version line before everything else, and ToTargetClip has to be defined
    // before main calls it, so the order of these pieces is fixed.
    const std::string vertexSource = std::string("#version 330 core\n") + kToTargetClip + kVertexMain;
    if (!program_.Build(vertexSource.c_str(), kFragmentShader)) return false;
    // The locations are looked up once and reused for each draw. The strings must match the shader
    // sources exactly, for GL quietly ignores a value set at location -1.
    auto& u = uniforms_;
    u.world = program_.Uniform("uWorld");
    u.viewProjection = program_.Uniform("uViewProjection");
    u.lightDirection = program_.Uniform("uLightDirection");
    u.eye = program_.Uniform("uEye");
    u.right = program_.Uniform("uRight");
    u.up = program_.Uniform("uUp");
    u.edgeSize = program_.Uniform("uEdgeSize");
    u.edgeColor = program_.Uniform("uEdgeColor");
    u.edgePass = program_.Uniform("uEdgePass");
    u.diffuse = program_.Uniform("uDiffuse");
    u.ambient = program_.Uniform("uAmbient");
    u.specular = program_.Uniform("uSpecular");
    u.specularPower = program_.Uniform("uSpecularPower");
    u.opacity = program_.Uniform("uOpacity");
    u.hasTexture = program_.Uniform("uHasTexture");
    u.hasToon = program_.Uniform("uHasToon");
    u.sphereMode = program_.Uniform("uSphereMode");
    u.texture = program_.Uniform("uTexture");
    u.toon = program_.Uniform("uToon");
    u.sphere = program_.Uniform("uSphere");
    return true;
}

ModelRenderer::Buffers* ModelRenderer::Prepare(const core::ModelDrawData& model) {
    // This comes before the lookup, so a model without data doesn't leave an empty entry in
    // instances_.
    if (model.vertices == nullptr || model.indices == nullptr || model.materials == nullptr) return nullptr;
    Buffers& buffers = instances_[model.instanceId];
    if (buffers.vao == 0) {
        glGenVertexArrays(1, &buffers.vao);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
        glGenBuffers(1, &buffers.reducedIndices);
        glBindVertexArray(buffers.vao);
        // glVertexAttribPointer records the array buffer bound at that moment, so the vertex
        // buffer has to be bound before the four attributes are described. Their numbers 0 to 3
        // match the layout locations in the vertex shader.
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        const GLsizei stride = sizeof(core::ModelVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(core::ModelVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(core::ModelVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(core::ModelVertex, u)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(core::ModelVertex, edgeScale)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        // A version that differs from the model's forces the first vertex upload below.
        buffers.poseVersion = model.poseVersion + 1;
    }
    // The index buffer binding belongs to the vertex array, so this one must be bound before
    // Upload, which would otherwise change the binding of another.
    glBindVertexArray(buffers.vao);
    // An unchanged pose skips the upload. The count is compared too, as a different number of
    // vertices needs a new store even under the same version.
    if (buffers.poseVersion != model.poseVersion || buffers.vertexCount != model.vertices->size()) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(model.vertices->size() * sizeof(core::ModelVertex)),
                     model.vertices->data(), GL_DYNAMIC_DRAW);
        buffers.poseVersion = model.poseVersion;
        buffers.vertexCount = model.vertices->size();
    }
    // Index buffers are kept per instance, so two instances of one mesh each upload their own
    // copy.
    Upload(buffers.indices, *model.indices, buffers.indexCount);
    if (model.reducedIndices != nullptr)
        Upload(buffers.reducedIndices, *model.reducedIndices, buffers.reducedCount);
    return &buffers;
}

// A mesh's triangles never change: they go up once, with its first instance.
void ModelRenderer::Upload(GLuint buffer, const std::vector<uint32_t>& indices, size_t& uploaded) {
    // The count is the only sign of new data, so an instance's indices must keep their content for
    // as long as their number stays the same.
    if (uploaded == indices.size()) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    uploaded = indices.size();
}

void ModelRenderer::SetCommonUniforms(const core::ModelDrawData& model, const ModelView& view) {
    // glUniform calls act on the program in use, so this has to come first.
    program_.Use();
    // GL_FALSE passes the floats on as they lie in memory, so each m[i] becomes a column in the
    // shader, and a translation has to sit in m[3].
    glUniformMatrix4fv(uniforms_.world, 1, GL_FALSE, &model.world.m[0][0]);
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, &view.viewProjection.m[0][0]);
    glUniform3f(uniforms_.lightDirection, view.lightDirection.x, view.lightDirection.y,
                view.lightDirection.z);
    glUniform3f(uniforms_.eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(uniforms_.right, view.right.x, view.right.y, view.right.z);
    glUniform3f(uniforms_.up, view.up.x, view.up.y, view.up.z);
    // A sampler takes the unit's number, not the GL_TEXTURE0 constant; 0, 1 and 2 match the units
    // DrawMaterial binds.
    glUniform1i(uniforms_.texture, 0);
    glUniform1i(uniforms_.toon, 1);
    glUniform1i(uniforms_.sphere, 2);
}

// Returns the GL name now bound, or 0 when the id is negative or the cache has no texture for it;
// callers turn that into the shader's flags.
GLuint ModelRenderer::BindTexture(int id, GLenum unit, TextureCache& textures) {
    // A first upload binds on the active unit, so that unit must already be this one: otherwise
    // the toon ramp's upload would replace the texture just bound on unit 0.
    glActiveTexture(unit);
    const GlTexture* texture = id >= 0 ? textures.Resolve(id) : nullptr;
    // Binding 0 also matters: it takes the previous material's texture off the unit.
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->texture : 0);
    return texture != nullptr ? texture->texture : 0;
}

void ModelRenderer::DrawMaterial(const core::ModelMaterial& material, Triangles triangles, float opacity,
                                 TextureCache& textures) {
    // Uniforms keep their values between draws, so the last model's edge pass may have left these
    // set. A size of 0 makes the vertex shader's offset zero and the body keeps its true shape.
    glUniform1i(uniforms_.edgePass, 0);
    glUniform1f(uniforms_.edgeSize, 0);
    glUniform4fv(uniforms_.diffuse, 1, material.diffuse);
    glUniform3fv(uniforms_.ambient, 1, material.ambient);
    glUniform3fv(uniforms_.specular, 1, material.specular);
    glUniform1f(uniforms_.specularPower, material.specularPower);
    glUniform1f(uniforms_.opacity, opacity);
    glUniform1i(uniforms_.hasTexture, BindTexture(material.texture, GL_TEXTURE0, textures) != 0);
    glUniform1i(uniforms_.hasToon, BindTexture(material.toonTexture, GL_TEXTURE1, textures) != 0);
    const bool hasSphere = BindTexture(material.sphereTexture, GL_TEXTURE2, textures) != 0;
    // Without a sphere texture the mode is forced to 0, so the shader doesn't mix in a sample from
    // an empty unit.
    glUniform1i(uniforms_.sphereMode, hasSphere ? static_cast<int>(material.sphereMode) : 0);
    // BindTexture left unit 2 active; code that binds a texture without choosing a unit would
    // otherwise land there.
    glActiveTexture(GL_TEXTURE0);
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // With an index buffer bound, the last argument is a byte offset, not a pointer: a first index
    // of 300 becomes 300 * 4 = 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(triangles.Count(material)), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(triangles.First(material)) * sizeof(uint32_t)));
}

void ModelRenderer::DrawEdge(const core::ModelMaterial& material, Triangles triangles, float opacity) {
    glUniform1i(uniforms_.edgePass, 1);
    // The offset grows with distance to the eye: size 1 and scale 1 at distance 50 push a vertex
    // out by 50 * 0.0012 = 0.06 world units. A vertex with edge scale 0 stays in place.
    glUniform1f(uniforms_.edgeSize, material.edgeSize);
    glUniform4fv(uniforms_.edgeColor, 1, material.edgeColor);
    glUniform1f(uniforms_.opacity, opacity);
    // The inflated back faces peek out around the body as its outline.
    glEnable(GL_CULL_FACE);
    // The cull side is set again for each material, since DrawMaterial culls back faces or none.
    glCullFace(GL_FRONT);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(triangles.Count(material)), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(triangles.First(material)) * sizeof(uint32_t)));
}

size_t ModelRenderer::Draw(const core::ModelDrawData& model, const ModelView& view, TextureCache& textures,
                           bool reduced) {
    Buffers* buffers = Prepare(model);
    if (buffers == nullptr) return 0;
    // A model without a reduced list falls back to its full one, and the same choice then governs
    // buffer, ranges and count.
    const Triangles triangles{reduced && model.reducedIndices != nullptr};
    // Prepare may have left either index buffer bound, depending on what it uploaded, so the
    // choice is bound anew after it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangles.reduced ? buffers->reducedIndices : buffers->indices);
    SetCommonUniforms(model, view);
    const float opacity = model.opacity * view.blendAlpha;
    const size_t indexCount = triangles.reduced ? model.reducedIndices->size() : model.indices->size();
    auto inside = [&](const core::ModelMaterial& material) {
        // A material whose range runs past the list is skipped in both passes. With 1200 indices,
        // first 900 and count 300 just fits, while first 1000 and count 300 does not. The sum is
        // made in size_t to keep it from wrapping in a narrower type.
        return static_cast<size_t>(triangles.First(material)) + triangles.Count(material) <= indexCount;
    };
    // Materials go in list order, which shows when they blend, and all bodies are drawn before the
    // first outline.
    for (const core::ModelMaterial& material : *model.materials) {
        if (inside(material)) DrawMaterial(material, triangles, opacity, textures);
    }
    for (const core::ModelMaterial& material : *model.materials) {
        if (material.drawEdge && inside(material)) DrawEdge(material, triangles, opacity);
    }
    // Leaves culling off and the vertex array unbound, so that an index buffer bound later by
    // other code can't alter this instance's array.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    // This is the length of the chosen list, even when some materials were skipped; 0 means
    // nothing could be prepared.
    return indexCount;
}

} // namespace kit::gl
