// Plain data of a PMX 2.0/2.1 model as the file holds it (text already in UTF-8). The reader fills
// it; the writer and the model generator read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::core {

using PmxVec2 = std::array<float, 2>;
using PmxVec3 = std::array<float, 3>;
using PmxVec4 = std::array<float, 4>;

// The values are the type bytes stored in the file, so they can't be renumbered. Qdef belongs to
// version 2.1: the reader refuses type 4 in a 2.0 file, and the writer saves it as Bdef4.
enum class PmxWeightType : uint8_t { Bdef1 = 0, Bdef2 = 1, Bdef4 = 2, Sdef = 3, Qdef = 4 };

// How many of the four bone and weight slots count depends on weightType: one for Bdef1, two for
// Bdef2 and Sdef, four for Bdef4 and Qdef. The reader puts -1 and weight 0 in the slots a type
// leaves unused.
struct PmxVertex {
    PmxVec3 position{};
    PmxVec3 normal{0, 1, 0};
    PmxVec2 uv{};
    std::array<PmxVec4, 4> extraUv{};
    PmxWeightType weightType = PmxWeightType::Bdef1;
    std::array<int32_t, 4> bones{0, -1, -1, -1};
    std::array<float, 4> weights{1, 0, 0, 0};
    // Filled and written for Sdef vertices only; for other weight types they stay zero after a
    // read.
    PmxVec3 sdefC{}, sdefR0{}, sdefR1{};
    float edgeScale = 1;
};

// Each value is one bit of the material's flag byte, which the reader and writer copy whole, so
// changing a value would change the meaning of existing files.
enum PmxMaterialFlag : uint8_t {
    kPmxDoubleSided = 0x01,
    kPmxGroundShadow = 0x02,
    kPmxSelfShadowMap = 0x04,
    kPmxSelfShadow = 0x08,
    kPmxDrawEdge = 0x10,
    kPmxVertexColor = 0x20,
    kPmxPointDraw = 0x40,
    kPmxLineDraw = 0x80,
};

struct PmxMaterial {
    std::string name, englishName;
    PmxVec4 diffuse{1, 1, 1, 1};
    PmxVec3 specular{};
    float specularPower = 0;
    PmxVec3 ambient{};
    uint8_t flags = 0;
    PmxVec4 edgeColor{0, 0, 0, 1};
    float edgeSize = 1;
    // -1 means no texture, here and for sphereTexture; other values index PmxModel::textures.
    int32_t texture = -1;
    int32_t sphereTexture = -1;
    uint8_t sphereMode = 0; // 0 none, 1 multiply, 2 add, 3 sub-texture
    bool sharedToon = false;
    int32_t toon = -1; // texture index, or 0..9 for the shared ramps
    std::string memo;
    // Counts entries of PmxModel::indices, not triangles. Materials take consecutive runs in table
    // order: with counts 30 and 12, the second material covers indices 30 to 41. Reordering
    // materials therefore means reordering the indices too.
    int32_t indexCount = 0;
};

// Several of these bits also decide which optional blocks a bone record holds in the file, so a
// field set without its bit is lost on writing.
enum PmxBoneFlag : uint16_t {
    kPmxBoneConnected = 0x0001,
    kPmxBoneRotatable = 0x0002,
    kPmxBoneTranslatable = 0x0004,
    kPmxBoneVisible = 0x0008,
    kPmxBoneEnabled = 0x0010,
    kPmxBoneIk = 0x0020,
    kPmxBoneAppendLocal = 0x0080,
    kPmxBoneAppendRotation = 0x0100,
    kPmxBoneAppendTranslation = 0x0200,
    kPmxBoneFixedAxis = 0x0400,
    kPmxBoneLocalAxis = 0x0800,
    kPmxBoneAfterPhysics = 0x1000,
    kPmxBoneExternalParent = 0x2000,
};

struct PmxIkLink {
    int32_t bone = -1;
    bool hasLimit = false;
    PmxVec3 lower{}, upper{}; // radians, about x, y, z
};

struct PmxBone {
    std::string name, englishName;
    PmxVec3 position{};
    int32_t parent = -1;
    int32_t layer = 0;
    // The default is 0x001A: 0x0002, 0x0008 and 0x0010 combined.
    uint16_t flags = kPmxBoneRotatable | kPmxBoneVisible | kPmxBoneEnabled;
    int32_t tailBone = -1; // with kPmxBoneConnected
    PmxVec3 tailOffset{};  // without it
    // Meaningful with either append flag; rotation and translation share this one parent and
    // ratio.
    int32_t appendParent = -1;
    float appendRatio = 0;
    PmxVec3 fixedAxis{};
    PmxVec3 localAxisX{1, 0, 0}, localAxisZ{0, 0, 1};
    int32_t externalKey = 0;
    int32_t ikTarget = -1;
    int32_t ikLoops = 0;
    float ikLimitAngle = 0; // radians per iteration
    std::vector<PmxIkLink> ikLinks;

    // With the default flags 0x001A, asking for kPmxBoneIk gives 0x001A & 0x0020 = 0, so false.
    bool Has(PmxBoneFlag flag) const { return (flags & flag) != 0; }
};

// Stored in the file as a byte. Flip and Impulse need version 2.1, so the reader refuses them in
// 2.0 files and the writer leaves them out.
enum class PmxMorphType : uint8_t {
    Group = 0,
    Vertex = 1,
    Bone = 2,
    Uv = 3,
    ExtraUv1 = 4,
    ExtraUv2 = 5,
    ExtraUv3 = 6,
    ExtraUv4 = 7,
    Material = 8,
    Flip = 9,
    Impulse = 10,
};

struct PmxGroupOffset { // group and flip morphs
    int32_t morph = -1;
    float weight = 0;
};
struct PmxVertexOffset {
    int32_t vertex = -1;
    PmxVec3 offset{};
};
struct PmxBoneOffset {
    int32_t bone = -1;
    PmxVec3 translation{};
    PmxVec4 rotation{0, 0, 0, 1}; // quaternion x y z w
};
struct PmxUvOffset {
    int32_t vertex = -1;
    PmxVec4 offset{};
};
struct PmxMaterialOffset {
    int32_t material = -1; // -1 = every material
    uint8_t operation = 0; // 0 multiply, 1 add
    PmxVec4 diffuse{};
    PmxVec3 specular{};
    float specularPower = 0;
    PmxVec3 ambient{};
    PmxVec4 edgeColor{};
    float edgeSize = 0;
    PmxVec4 texture{}, sphere{}, toon{};
};
struct PmxImpulseOffset {
    int32_t rigidBody = -1;
    bool local = false;
    PmxVec3 velocity{}, torque{};
};

// The type selects which one of the vectors is in use; the reader fills that one and leaves the
// others empty. Uv and ExtraUv1 to ExtraUv4 share uvOffsets, so the type alone tells which UV set
// they move.
struct PmxMorph {
    std::string name, englishName;
    uint8_t panel = 0;
    PmxMorphType type = PmxMorphType::Vertex;
    std::vector<PmxGroupOffset> groupOffsets; // group and flip
    std::vector<PmxVertexOffset> vertexOffsets;
    std::vector<PmxBoneOffset> boneOffsets;
    std::vector<PmxUvOffset> uvOffsets; // uv and the extra uvs
    std::vector<PmxMaterialOffset> materialOffsets;
    std::vector<PmxImpulseOffset> impulseOffsets;
};

struct PmxFrameElement {
    bool isMorph = false;
    // Points into the morphs when isMorph is set, otherwise into the bones.
    int32_t index = -1;
};
struct PmxDisplayFrame {
    std::string name, englishName;
    bool special = false;
    std::vector<PmxFrameElement> elements;
};

struct PmxRigidBody {
    std::string name, englishName;
    int32_t bone = -1;
    uint8_t group = 0;
    uint16_t noCollisionMask = 0;
    uint8_t shape = 0; // 0 sphere, 1 box, 2 capsule
    PmxVec3 size{}, position{}, rotation{};
    float mass = 0, linearDamping = 0, angularDamping = 0, restitution = 0, friction = 0;
    uint8_t mode = 0; // 0 follows the bone, 1 physics, 2 physics with the bone's position
};

struct PmxJoint {
    std::string name, englishName;
    uint8_t type = 0;
    int32_t bodyA = -1, bodyB = -1;
    PmxVec3 position{}, rotation{};
    PmxVec3 moveLower{}, moveUpper{}, rotationLower{}, rotationUpper{};
    PmxVec3 springMove{}, springRotation{};
};

// Tables refer to each other by position, so inserting, removing or moving an entry means
// renumbering each index that points into that table.
struct PmxModel {
    float version = 2.0f;
    bool utf8 = false; // the text encoding the file used (the writer always writes UTF-16LE)
    // From 0 to 4; it applies to the whole model and says how many entries of each vertex's
    // extraUv are stored.
    int extraUvCount = 0;
    std::string name, englishName, comment, englishComment;
    std::vector<PmxVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle
    std::vector<std::string> textures;
    std::vector<PmxMaterial> materials;
    std::vector<PmxBone> bones;
    std::vector<PmxMorph> morphs;
    std::vector<PmxDisplayFrame> displayFrames;
    std::vector<PmxRigidBody> rigidBodies;
    std::vector<PmxJoint> joints;
};

} // namespace kit::core
