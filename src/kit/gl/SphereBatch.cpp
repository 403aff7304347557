// Sphere meshes and the lighting shader: diffuse plus a soft ambient and a specular highlight,
// from one directional light that shines along the camera's view.
#include "gl/SphereBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "gl/ClipSpace.h"

namespace kit::gl {

namespace {

const char* kVertexMain = R"(
layout(location = 0) in vec3 aUnit;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vDiffuse;
out vec3 vSpecular;
void main() {
    vec3 world = aCentreRadius.xyz + aUnit * aCentreRadius.w;
    gl_Position = ToTargetClip(uViewProjection * vec4(world, 1.0));
    vNormal = aUnit;
    vWorld = world;
    vDiffuse = aDiffuse;
    vSpecular = aSpecular.rgb;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vDiffuse;
in vec3 vSpecular;
uniform vec3 uLightDirection;
uniform vec3 uEye;
out vec4 fragColor;
const float kAmbient = 0.25;
const float kShininess = 30.0;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 toLight = -normalize(uLightDirection);
    vec3 toEye = normalize(uEye - vWorld);
    float diffuse = max(dot(normal, toLight), 0.0);
    float highlight = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), kShininess);
    vec3 color = vDiffuse.rgb * (kAmbient + (1.0 - kAmbient) * diffuse) + vSpecular * highlight;
    fragColor = vec4(min(color, vec3(1.0)), vDiffuse.a);
}
)";

constexpr float kPi = 3.14159265f;

// Rings of latitude from pole to pole and as many segments around: 32 divisions make about
// 2,000 triangles.
void BuildUnitSphere(int divisions, std::vector<float>& positions, std::vector<uint32_t>& indices) {
    const int rings = std::clamp(divisions, 3, 64);
    const int segments = std::max(rings, 4);
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment <= segments; ++segment) {
            const float azimuth = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
            positions.push_back(std::sin(polar) * std::cos(azimuth));
            positions.push_back(std::cos(polar));
            positions.push_back(std::sin(polar) * std::sin(azimuth));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
        for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
            const uint32_t a = ring * stride + segment, b = a + stride;
            // Outward faces wind clockwise on screen, like the models' front faces.
            indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

} // namespace

SphereBatch::~SphereBatch() {
    for (auto& [divisions, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

bool SphereBatch::Init() {
    const std::string vertexSource = std::string("#version 330 core\n") + kToTargetClip + kVertexMain;
    if (!program_.Build(vertexSource.c_str(), kFragmentShader)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    lightDirection_ = program_.Uniform("uLightDirection");
    eye_ = program_.Uniform("uEye");
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

const SphereBatch::Mesh& SphereBatch::MeshFor(int divisions) {
    auto found = meshes_.find(divisions);
    if (found != meshes_.end()) return found->second;
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    BuildUnitSphere(divisions, positions, indices);
    Mesh mesh;
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(SphereInstance);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SphereInstance, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SphereInstance, diffuse)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SphereInstance, specular)));
    for (GLuint attribute = 1; attribute <= 3; ++attribute)
        glVertexAttribDivisor(attribute, 1);
    glBindVertexArray(0);
    return meshes_.emplace(divisions, mesh).first->second;
}

void SphereBatch::Flush(int divisions, bool filled, const Matrix& viewProjection, const SphereLight& light) {
    if (instances_.empty()) return;
    const Mesh& mesh = MeshFor(divisions);
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform3f(lightDirection_, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(eye_, light.eye.x, light.eye.y, light.eye.z);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(SphereInstance)),
                 instances_.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    if (filled) {
        glEnable(GL_CULL_FACE);
    } else {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances_.size()));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    instances_.clear();
}

} // namespace kit::gl
