// Sphere drawing and its lighting: diffuse plus a soft ambient and a specular highlight, from
// one directional light that shines along the camera's view.
#include "gl/SphereBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/PoseMath.h"
#include "gl/ClipSpace.h"

namespace kit::gl {

namespace {

// Lighting shared by both kinds of sphere: a glossy ball. The light comes from the viewer, a little
// above and to the left, so the ball shows its curve: a smooth diffuse over a soft ambient, a crisp
// highlight with a faint sheen around it, and a soft rim of a lighter tint of the ball's own colour,
// strongest on the side away from the light. Powers are taken by squaring, cheap on a software
// renderer; toEye and halfway come in per pixel or, for the small ray-cast balls, per ball.
const char* kLighting = R"(
uniform vec3 uToLight;
uniform vec3 uRimSide;
const float kAmbient = 0.12;
vec3 LightSphere(vec3 normal, vec3 toEye, vec3 halfway, vec3 diffuseColor, vec3 specularColor) {
    float diffuse = max(dot(normal, uToLight), 0.0);
    float h = max(dot(normal, halfway), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
    float highlight = smoothstep(0.4, 0.6, h16 * h16 * h16) + 0.3 * h8;
    float edge = 1.0 - clamp(dot(normal, toEye), 0.0, 1.0);
    float rim = edge * edge * edge * (0.675 + 0.325 * dot(normal, uRimSide));
    vec3 rimColor = mix(diffuseColor, vec3(1.0), 0.6);
    vec3 lit = diffuseColor * (kAmbient + (1.0 - kAmbient) * diffuse) + rimColor * (0.7 * rim);
    return min(lit + specularColor * highlight, vec3(1.0));
}
)";

// Wire spheres: the shared mesh, scaled and moved per instance.
const char* kMeshVertexMain = R"(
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

const char* kMeshFragmentMain = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vDiffuse;
in vec3 vSpecular;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 toEye = normalize(uEye - vWorld);
    vec3 halfway = normalize(uToLight + toEye);
    fragColor = vec4(LightSphere(normalize(vNormal), toEye, halfway, vDiffuse.rgb, vSpecular), vDiffuse.a);
}
)";

// Filled spheres: one quad facing the eye, just big enough for the sphere's outline in
// perspective; each pixel casts a ray at the true sphere, so it is round at any size and its
// depth is the sphere's own, for two triangles a sphere.
const char* kImpostorVertexMain = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uUp;
uniform vec3 uToLight;
out vec3 vWorld;
flat out vec4 vCentreRadius;
flat out vec4 vDiffuse;
flat out vec3 vSpecular;
flat out vec3 vToEye;
flat out vec3 vHalfway;
void main() {
    vec3 centre = aCentreRadius.xyz;
    float radius = aCentreRadius.w;
    vec3 toCentre = centre - uEye;
    float distance = length(toCentre);
    vec3 forward = toCentre / max(distance, 1e-6);
    vec3 side = cross(uUp, forward);
    if (length(side) < 1e-4) side = cross(vec3(1.0, 0.0, 0.0), forward);
    side = normalize(side);
    vec3 up = cross(forward, side);
    // The cone of sight lines touching the sphere cuts the plane through its centre in a circle
    // a little wider than the sphere. An eye inside the sphere draws nothing.
    float reach = distance > radius * 1.001 ? radius * distance / sqrt(distance * distance - radius * radius) : 0.0;
    vec3 world = centre + (aCorner.x * side + aCorner.y * up) * (reach * 1.02);
    gl_Position = ToTargetClip(uViewProjection * vec4(world, 1.0));
    vWorld = world;
    vCentreRadius = aCentreRadius;
    vDiffuse = aDiffuse;
    vSpecular = aSpecular.rgb;
    // Seen from the eye a ball spans a small angle: one view direction serves all its pixels.
    vToEye = -forward;
    vHalfway = normalize(uToLight - forward);
}
)";

const char* kImpostorFragmentMain = R"(
in vec3 vWorld;
flat in vec4 vCentreRadius;
flat in vec4 vDiffuse;
flat in vec3 vSpecular;
flat in vec3 vToEye;
flat in vec3 vHalfway;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vWorld - uEye);
    vec3 fromCentre = uEye - vCentreRadius.xyz;
    float along = dot(fromCentre, ray);
    float square = along * along - (dot(fromCentre, fromCentre) - vCentreRadius.w * vCentreRadius.w);
    if (square < 0.0) discard;
    vec3 hit = uEye + (-along - sqrt(square)) * ray;
    vec4 clip = uViewProjection * vec4(hit, 1.0);
    // The camera's depth runs 0..1 from near to far, as the window's depth does.
    gl_FragDepth = clamp(clip.z / clip.w, 0.0, 1.0);
    vec3 normal = (hit - vCentreRadius.xyz) / vCentreRadius.w;
    fragColor = vec4(LightSphere(normal, vToEye, vHalfway, vDiffuse.rgb, vSpecular), vDiffuse.a);
}
)";

std::string VertexSource(const char* main) {
    return std::string("#version 330 core\n") + kToTargetClip + main;
}
std::string FragmentSource(const char* main) {
    return std::string("#version 330 core\n") + kLighting + main;
}

void SetInstanceAttributes(GLuint instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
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
}

constexpr float kPi = 3.14159265f;

// The balls' light, worked out from the camera: toward the light is toward the viewer, tilted up
// and to the left across the picture; the rim shows most on the opposite side, down and right.
struct BallLight {
    Vec3 toLight, rimSide;
};
BallLight BallLightFor(const SphereLight& light) {
    using namespace core;
    const Vec3 forward = Normalized(light.direction);
    const Vec3 right = Normalized(Cross(light.up, forward));
    const Vec3 up = Cross(forward, right);
    return {Normalized(forward * -1.0f + up * 0.6f - right * 0.5f), Normalized(right - up)};
}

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
    if (quadVertices_ != 0) glDeleteBuffers(1, &quadVertices_);
    if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

bool SphereBatch::Lighting::Build(const char* vertexMain, const char* fragmentMain) {
    const std::string vertexSource = VertexSource(vertexMain), fragmentSource = FragmentSource(fragmentMain);
    if (!program.Build(vertexSource.c_str(), fragmentSource.c_str())) return false;
    viewProjection = program.Uniform("uViewProjection");
    toLight = program.Uniform("uToLight");
    rimSide = program.Uniform("uRimSide");
    eye = program.Uniform("uEye");
    up = program.Uniform("uUp");
    return true;
}

void SphereBatch::Lighting::Use(const Matrix& viewProjection_, const SphereLight& light) const {
    program.Use();
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &viewProjection_.m[0][0]);
    const BallLight ball = BallLightFor(light);
    glUniform3f(toLight, ball.toLight.x, ball.toLight.y, ball.toLight.z);
    glUniform3f(rimSide, ball.rimSide.x, ball.rimSide.y, ball.rimSide.z);
    glUniform3f(eye, light.eye.x, light.eye.y, light.eye.z);
    glUniform3f(up, light.up.x, light.up.y, light.up.z);
}

bool SphereBatch::Init() {
    if (!mesh_.Build(kMeshVertexMain, kMeshFragmentMain)) return false;
    if (!impostor_.Build(kImpostorVertexMain, kImpostorFragmentMain)) return false;
    glGenBuffers(1, &instanceBuffer_);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    SetInstanceAttributes(instanceBuffer_);
    glBindVertexArray(0);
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
    SetInstanceAttributes(instanceBuffer_);
    glBindVertexArray(0);
    return meshes_.emplace(divisions, mesh).first->second;
}

void SphereBatch::Flush(int divisions, bool filled, const Matrix& viewProjection, const SphereLight& light) {
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(SphereInstance)),
                 instances_.data(), GL_STREAM_DRAW);
    const GLsizei count = static_cast<GLsizei>(instances_.size());
    if (filled) {
        impostor_.Use(viewProjection, light);
        glBindVertexArray(quadVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    } else {
        const Mesh& mesh = MeshFor(divisions);
        mesh_.Use(viewProjection, light);
        glBindVertexArray(mesh.vao);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glBindVertexArray(0);
    instances_.clear();
}

} // namespace kit::gl
