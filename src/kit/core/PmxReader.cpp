// The PMX reader: header and globals, then every section in file order.
#include "core/PmxReader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/ModelByteReader.h"
#include "core/ModelByteWriter.h"
#include "core/ModelText.h"

namespace kit::core {
namespace {

// The smallest record of each section, used to refuse counts the file cannot hold.
constexpr size_t kMinText = 4;
// Position, normal, UV, the weight type, one 1-byte bone index and the edge scale: 38 bytes, the
// size of a Bdef1 vertex. These minimums must not exceed the smallest legal record, or valid files
// would be refused.
constexpr size_t kMinVertex = 3 * 4 + 3 * 4 + 2 * 4 + 1 + 1 + 4;
// 86 bytes, with the two names and the memo empty and 1-byte texture indices.
constexpr size_t kMinMaterial =
    2 * kMinText + 16 + 12 + 4 + 12 + 1 + 16 + 4 + 1 + 1 + 1 + 1 + 1 + kMinText + 4;
// The tail counts as a 1-byte bone index, which is shorter than the 12-byte offset; optional
// blocks count as nothing. That makes 28 bytes.
constexpr size_t kMinBone = 2 * kMinText + 12 + 1 + 4 + 2 + 1;
constexpr size_t kMinMorph = 2 * kMinText + 1 + 1 + 4;
constexpr size_t kMinFrame = 2 * kMinText + 1 + 4;
// 70 bytes: nine floats for size, position and rotation, then five for mass, damping, restitution
// and friction.
constexpr size_t kMinRigidBody = 2 * kMinText + 1 + 1 + 2 + 1 + 9 * 4 + 5 * 4 + 1;
// 107 bytes, of which 96 are the eight three-float vectors.
constexpr size_t kMinJoint = 2 * kMinText + 1 + 2 + 8 * 3 * 4;

// Walks the bytes once from front to back and fills the caller's model in place. The format has no
// section offsets, so each section starts where the previous one stopped, and one field read at
// the wrong width shifts everything after it. A section that fails stops the parse and leaves the
// model half filled.
class PmxParser {
public:
    PmxParser(const uint8_t* data, size_t size, PmxModel& model) : in_(data, size), model_(model) {}

    // The && chain fixes the section order and stops at the first failure. Later sections also
    // rely on earlier ones: the header gives the index widths, and index checks need the tables
    // they point into to be loaded.
    bool Parse(std::string& error) {
        const bool ok = Header() && Vertices() && Faces() && Textures() && Materials() && Bones() &&
                        Morphs() && DisplayFrames() && RigidBodies() && Joints();
        // A failed byte reader takes precedence over a refusal, because values read past the end
        // may have caused the refusal. reason_ is used when the bytes themselves could be read.
        if (!ok)
            error = in_.Ok() ? reason_ : "truncated or corrupt PMX at byte " + std::to_string(in_.Position());
        return ok;
    }

private:
    // Returns false so that a check can record its reason and fail in one statement.
    bool Refuse(const char* reason) {
        reason_ = reason;
        return false;
    }

    // The prefix is a length in bytes, not characters: "AB" is stored with length 4 in UTF-16LE
    // and 2 in UTF-8. It depends on model_.utf8, so the header must set that before the first
    // text. A failed read gives an empty string, and the caller notices through in_.Ok().
    std::string Text() {
        const size_t length = in_.Count(1);
        const uint8_t* bytes = in_.Bytes(length);
        if (!bytes) return {};
        if (model_.utf8) return std::string(reinterpret_cast<const char*>(bytes), length);
        return Utf16LeToUtf8(bytes, length);
    }

    // -1 is the format's "none", accepted where allowNone is set. Other negative values are
    // refused before the cast to size_t, which would turn them into huge numbers. With a table of
    // 10, indices 0 to 9 pass.
    bool IndexInRange(int32_t index, size_t tableSize, bool allowNone) const {
        if (index == -1) return allowNone;
        return index >= 0 && static_cast<size_t>(index) < tableSize;
    }

    bool Header() {
        const uint8_t* magic = in_.Bytes(4);
        if (!magic || std::memcmp(magic, "PMX ", 4) != 0) return Refuse("not a PMX file");
        model_.version = in_.F32();
        if (!(model_.version == 2.0f || model_.version == 2.1f)) return Refuse("unsupported PMX version");
        const uint8_t globalCount = in_.U8();
        // Reads as many globals as the file declares. Those beyond the eighth are consumed but not
        // used, so the model name that follows is still found.
        const uint8_t* globals = in_.Bytes(globalCount);
        if (!globals) return false;
        if (globalCount < 8) return Refuse("too few PMX globals");
        if (globals[0] > 1) return Refuse("unknown PMX text encoding");
        model_.utf8 = globals[0] == 1;
        model_.extraUvCount = globals[1];
        if (model_.extraUvCount > 4) return Refuse("too many additional UVs");
        // Globals 2 to 7 are the byte widths of the six index kinds. They are checked before use
        // because record sizes and later reads depend on them.
        for (int i = 0; i < 6; ++i) {
            const uint8_t size = globals[2 + i];
            if (size != 1 && size != 2 && size != 4) return Refuse("bad PMX index size");
        }
        vertexSize_ = globals[2];
        textureSize_ = globals[3];
        materialSize_ = globals[4];
        boneSize_ = globals[5];
        morphSize_ = globals[6];
        bodySize_ = globals[7];
        model_.name = Text();
        model_.englishName = Text();
        model_.comment = Text();
        model_.englishComment = Text();
        return in_.Ok();
    }

    // Bone indices of vertices are checked once the bone table is known.
    bool Vertices() {
        // Each additional UV adds four floats to each vertex: with two of them the smallest record
        // is 38 + 32 = 70 bytes.
        const size_t count = in_.Count(kMinVertex + model_.extraUvCount * 16);
        model_.vertices.resize(count);
        for (PmxVertex& v : model_.vertices) {
            v.position = in_.F32x3();
            v.normal = in_.F32x3();
            v.uv = in_.F32x2();
            for (int i = 0; i < model_.extraUvCount; ++i)
                v.extraUv[i] = in_.F32x4();
            if (!Weights(v)) return false;
            v.edgeScale = in_.F32();
            if (!in_.Ok()) return false;
        }
        return in_.Ok();
    }

    // Reads the type byte and then the bones and weights it calls for. Vertices calls it between
    // the UVs and the edge scale, where the file keeps this variable-length part.
    bool Weights(PmxVertex& v) {
        const uint8_t type = in_.U8();
        if (type > 4 || (type == 4 && model_.version < 2.1f)) return Refuse("unknown vertex weight type");
        v.weightType = static_cast<PmxWeightType>(type);
        // Clears the struct defaults, which bind a vertex fully to bone 0. Slots the type doesn't
        // fill must hold -1, which CheckBoneIndices skips, and weight 0.
        v.bones = {-1, -1, -1, -1};
        v.weights = {0, 0, 0, 0};
        switch (v.weightType) {
        case PmxWeightType::Bdef1:
            v.bones[0] = in_.Index(boneSize_);
            v.weights[0] = 1;
            break;
        case PmxWeightType::Bdef2:
        case PmxWeightType::Sdef:
            v.bones[0] = in_.Index(boneSize_);
            v.bones[1] = in_.Index(boneSize_);
            v.weights[0] = in_.F32();
            // The file stores the first weight alone; 0.75 here gives the second bone 0.25.
            v.weights[1] = 1 - v.weights[0];
            if (v.weightType == PmxWeightType::Sdef) {
                v.sdefC = in_.F32x3();
                v.sdefR0 = in_.F32x3();
                v.sdefR1 = in_.F32x3();
            }
            break;
        case PmxWeightType::Bdef4:
        case PmxWeightType::Qdef:
            for (int32_t& b : v.bones)
                b = in_.Index(boneSize_);
            for (float& w : v.weights)
                w = in_.F32();
            break;
        }
        // Runs after the switch so that it also covers the derived second weight, which is NaN
        // whenever the first one is.
        for (float w : v.weights)
            if (std::isnan(w)) return Refuse("NaN vertex weight");
        return true;
    }

    bool Faces() {
        const size_t count = in_.Count(vertexSize_);
        // The count is in indices, not triangles, so 12 means four triangles and 13 is refused.
        if (count % 3 != 0) return Refuse("face index count not a multiple of 3");
        model_.indices.resize(count);
        for (uint32_t& index : model_.indices) {
            // Vertex indices have their own read call because the narrow widths are unsigned in
            // PMX: one byte reaches 255, while the other index kinds are signed to leave room for
            // -1.
            const int32_t v = in_.VertexIndex(vertexSize_);
            if (!in_.Ok()) return false;
            if (!IndexInRange(v, model_.vertices.size(), false)) return Refuse("face index out of range");
            index = static_cast<uint32_t>(v);
        }
        return in_.Ok();
    }

    bool Textures() {
        const size_t count = in_.Count(kMinText);
        model_.textures.resize(count);
        for (std::string& path : model_.textures)
            path = Text();
        return in_.Ok();
    }

    bool Materials() {
        const size_t count = in_.Count(kMinMaterial);
        model_.materials.resize(count);
        // 64 bits wide because a sum of large 32-bit counts could wrap and slip under the limit
        // tested after the loop.
        uint64_t indexTotal = 0;
        const size_t textures = model_.textures.size();
        for (PmxMaterial& m : model_.materials) {
            m.name = Text();
            m.englishName = Text();
            m.diffuse = in_.F32x4();
            m.specular = in_.F32x3();
            m.specularPower = in_.F32();
            m.ambient = in_.F32x3();
            m.flags = in_.U8();
            m.edgeColor = in_.F32x4();
            m.edgeSize = in_.F32();
            m.texture = in_.Index(textureSize_);
            m.sphereTexture = in_.Index(textureSize_);
            m.sphereMode = in_.U8();
            m.sharedToon = in_.U8() != 0;
            // The preceding flag changes both width and meaning: one byte picks a shared ramp,
            // otherwise a texture index of textureSize_ bytes follows. That is why the texture
            // range check below applies only without the flag.
            m.toon = m.sharedToon ? in_.U8() : in_.Index(textureSize_);
            m.memo = Text();
            m.indexCount = in_.I32();
            if (!in_.Ok()) return false;
            if (!IndexInRange(m.texture, textures, true) || !IndexInRange(m.sphereTexture, textures, true) ||
                (!m.sharedToon && !IndexInRange(m.toon, textures, true)))
                return Refuse("material texture index out of range");
            if (m.sphereMode > 3) return Refuse("unknown sphere mode");
            if (m.indexCount < 0 || m.indexCount % 3 != 0) return Refuse("bad material face count");
            indexTotal += static_cast<uint64_t>(m.indexCount);
        }
        // Ensures that the materials' consecutive runs stay inside the index list. A smaller total
        // is accepted, leaving the last indices without a material.
        if (indexTotal > model_.indices.size()) return Refuse("materials cover more faces than there are");
        return in_.Ok();
    }

    bool Bones() {
        const size_t count = in_.Count(kMinBone);
        model_.bones.resize(count);
        for (PmxBone& b : model_.bones) {
            if (!Bone(b)) return false;
        }
        // Parents, tails, append parents and IK links may name bones further on in the file, so
        // the indices can't be checked until the whole table is read.
        return CheckBoneIndices();
    }

    // The flags decide which optional blocks follow. They carry no tags of their own, so the order
    // tail, append, fixed axis, local axis, external key, IK must be kept. Fields of absent blocks
    // keep their PmxBone defaults.
    bool Bone(PmxBone& b) {
        b.name = Text();
        b.englishName = Text();
        b.position = in_.F32x3();
        b.parent = in_.Index(boneSize_);
        b.layer = in_.I32();
        b.flags = in_.U16();
        if (b.Has(kPmxBoneConnected)) {
            b.tailBone = in_.Index(boneSize_);
        } else {
            b.tailOffset = in_.F32x3();
        }
        // One block serves both flags; with both set it is still stored once.
        if (b.Has(kPmxBoneAppendRotation) || b.Has(kPmxBoneAppendTranslation)) {
            b.appendParent = in_.Index(boneSize_);
            b.appendRatio = in_.F32();
            if (std::isnan(b.appendRatio)) return Refuse("NaN append ratio");
        }
        if (b.Has(kPmxBoneFixedAxis)) b.fixedAxis = in_.F32x3();
        if (b.Has(kPmxBoneLocalAxis)) {
            b.localAxisX = in_.F32x3();
            b.localAxisZ = in_.F32x3();
        }
        if (b.Has(kPmxBoneExternalParent)) b.externalKey = in_.I32();
        if (b.Has(kPmxBoneIk)) return Ik(b);
        return in_.Ok();
    }

    bool Ik(PmxBone& b) {
        b.ikTarget = in_.Index(boneSize_);
        b.ikLoops = in_.I32();
        b.ikLimitAngle = in_.F32();
        // The smallest link is a bone index and a flag byte. A limited link adds 24 bytes, which
        // the reads themselves check.
        const size_t links = in_.Count(boneSize_ + 1);
        b.ikLinks.resize(links);
        for (PmxIkLink& link : b.ikLinks) {
            link.bone = in_.Index(boneSize_);
            link.hasLimit = in_.U8() != 0;
            if (link.hasLimit) {
                link.lower = in_.F32x3();
                link.upper = in_.F32x3();
            }
            if (!in_.Ok()) return false;
        }
        if (b.ikLoops < 0) return Refuse("negative IK loop count");
        return in_.Ok();
    }

    // Runs at the end of the bone section and also covers the vertices, which were read before the
    // number of bones was known.
    bool CheckBoneIndices() {
        const size_t bones = model_.bones.size();
        for (const PmxBone& b : model_.bones) {
            // -1 must pass for the tail and append parent because it is also their default when
            // the bone has no such field.
            bool ok = IndexInRange(b.parent, bones, true) && IndexInRange(b.tailBone, bones, true) &&
                      IndexInRange(b.appendParent, bones, true);
            // Checked only for IK bones: others keep the default target of -1, which this stricter
            // test would refuse. Their link lists are empty, so the loop below needs no such
            // condition.
            if (b.Has(kPmxBoneIk)) ok = ok && IndexInRange(b.ikTarget, bones, false);
            for (const PmxIkLink& link : b.ikLinks)
                ok = ok && IndexInRange(link.bone, bones, false);
            if (!ok) return Refuse("bone index out of range");
        }
        for (const PmxVertex& v : model_.vertices) {
            for (int32_t bone : v.bones) {
                if (bone != -1 && !IndexInRange(bone, bones, false))
                    return Refuse("vertex bone out of range");
            }
        }
        return true;
    }

    bool Morphs() {
        const size_t count = in_.Count(kMinMorph);
        model_.morphs.resize(count);
        for (PmxMorph& m : model_.morphs) {
            m.name = Text();
            m.englishName = Text();
            m.panel = in_.U8();
            const uint8_t type = in_.U8();
            if (!in_.Ok()) return false;
            // Types 0 to 8 exist in both versions, 9 and 10 only in 2.1. Testing the byte before
            // the cast means the switch in MorphOffsets sees known types only.
            if (type > 10 || (type >= 9 && model_.version < 2.1f)) return Refuse("unknown morph type");
            m.type = static_cast<PmxMorphType>(type);
            if (!MorphOffsets(m)) return false;
        }
        return CheckMorphIndices();
    }

    // Each count is checked against the size of one element, built from the index width in this
    // file plus its fixed fields. With 2-byte vertex indices a vertex offset takes 2 + 12 = 14
    // bytes.
    bool MorphOffsets(PmxMorph& m) {
        switch (m.type) {
        case PmxMorphType::Group:
        case PmxMorphType::Flip:
            m.groupOffsets.resize(in_.Count(morphSize_ + 4));
            // Braces evaluate their items from left to right, so the index is read before the
            // weight. Passing the same reads as function arguments would not guarantee that order;
            // the vertex and UV loops rely on it as well.
            for (PmxGroupOffset& o : m.groupOffsets)
                o = {in_.Index(morphSize_), in_.F32()};
            break;
        case PmxMorphType::Vertex:
            m.vertexOffsets.resize(in_.Count(vertexSize_ + 12));
            for (PmxVertexOffset& o : m.vertexOffsets)
                o = {in_.VertexIndex(vertexSize_), in_.F32x3()};
            break;
        case PmxMorphType::Bone:
            m.boneOffsets.resize(in_.Count(boneSize_ + 28));
            for (PmxBoneOffset& o : m.boneOffsets) {
                o.bone = in_.Index(boneSize_);
                o.translation = in_.F32x3();
                o.rotation = in_.F32x4();
            }
            break;
        case PmxMorphType::Material:
            // The 28 floats are those MaterialOffset reads: 4 + 3 + 1 + 3 + 4 + 1 + 4 + 4 + 4.
            m.materialOffsets.resize(in_.Count(materialSize_ + 1 + 28 * 4));
            for (PmxMaterialOffset& o : m.materialOffsets)
                MaterialOffset(o);
            break;
        case PmxMorphType::Impulse:
            m.impulseOffsets.resize(in_.Count(bodySize_ + 1 + 24));
            for (PmxImpulseOffset& o : m.impulseOffsets) {
                o.rigidBody = in_.Index(bodySize_);
                o.local = in_.U8() != 0;
                o.velocity = in_.F32x3();
                o.torque = in_.F32x3();
            }
            break;
        default: // the uv morphs
            m.uvOffsets.resize(in_.Count(vertexSize_ + 16));
            for (PmxUvOffset& o : m.uvOffsets)
                o = {in_.VertexIndex(vertexSize_), in_.F32x4()};
            break;
        }
        return in_.Ok();
    }

    void MaterialOffset(PmxMaterialOffset& o) {
        o.material = in_.Index(materialSize_);
        o.operation = in_.U8();
        o.diffuse = in_.F32x4();
        o.specular = in_.F32x3();
        o.specularPower = in_.F32();
        o.ambient = in_.F32x3();
        o.edgeColor = in_.F32x4();
        o.edgeSize = in_.F32();
        o.texture = in_.F32x4();
        o.sphere = in_.F32x4();
        o.toon = in_.F32x4();
    }

    // Impulse targets are checked with the rigid bodies.
    bool CheckMorphIndices() {
        const size_t morphs = model_.morphs.size(), vertices = model_.vertices.size();
        const size_t bones = model_.bones.size(), materials = model_.materials.size();
        // A group may refer to a later morph, hence the pass after the section is read. Each morph
        // has at most one non-empty list, so the loops need no switch on its type.
        for (const PmxMorph& m : model_.morphs) {
            for (const auto& o : m.groupOffsets)
                if (!IndexInRange(o.morph, morphs, false)) return Refuse("morph index out of range");
            for (const auto& o : m.vertexOffsets)
                if (!IndexInRange(o.vertex, vertices, false)) return Refuse("morph vertex out of range");
            for (const auto& o : m.uvOffsets)
                if (!IndexInRange(o.vertex, vertices, false)) return Refuse("morph vertex out of range");
            for (const auto& o : m.boneOffsets)
                if (!IndexInRange(o.bone, bones, false)) return Refuse("morph bone out of range");
            // Here -1 is a real value, meaning the offset applies to every material.
            for (const auto& o : m.materialOffsets)
                if (!IndexInRange(o.material, materials, true)) return Refuse("morph material out of range");
        }
        return true;
    }

    bool DisplayFrames() {
        const size_t count = in_.Count(kMinFrame);
        model_.displayFrames.resize(count);
        for (PmxDisplayFrame& f : model_.displayFrames) {
            f.name = Text();
            f.englishName = Text();
            f.special = in_.U8() != 0;
            // An element takes at least two bytes: the kind and a 1-byte index.
            f.elements.resize(in_.Count(2));
            for (PmxFrameElement& e : f.elements) {
                e.isMorph = in_.U8() != 0;
                // The kind sets the width of the index as well as the table it points into, so it
                // has to be read first.
                e.index = in_.Index(e.isMorph ? morphSize_ : boneSize_);
                const size_t table = e.isMorph ? model_.morphs.size() : model_.bones.size();
                if (!in_.Ok()) return false;
                if (!IndexInRange(e.index, table, false)) return Refuse("display frame index out of range");
            }
        }
        return in_.Ok();
    }

    bool RigidBodies() {
        const size_t count = in_.Count(kMinRigidBody);
        model_.rigidBodies.resize(count);
        for (PmxRigidBody& r : model_.rigidBodies) {
            r.name = Text();
            r.englishName = Text();
            r.bone = in_.Index(boneSize_);
            r.group = in_.U8();
            r.noCollisionMask = in_.U16();
            r.shape = in_.U8();
            r.size = in_.F32x3();
            r.position = in_.F32x3();
            r.rotation = in_.F32x3();
            r.mass = in_.F32();
            r.linearDamping = in_.F32();
            r.angularDamping = in_.F32();
            r.restitution = in_.F32();
            r.friction = in_.F32();
            r.mode = in_.U8();
            if (!in_.Ok()) return false;
            if (!IndexInRange(r.bone, model_.bones.size(), true))
                return Refuse("rigid body bone out of range");
        }
        // Impulse morphs come before the rigid bodies in the file, so this is the first point
        // where their targets can be checked.
        for (const PmxMorph& m : model_.morphs) {
            for (const auto& o : m.impulseOffsets)
                if (!IndexInRange(o.rigidBody, count, false)) return Refuse("impulse body out of range");
        }
        return in_.Ok();
    }

    // A 2.1 file's soft bodies follow the joints; nothing here uses them, so they are left unread.
    bool Joints() {
        const size_t count = in_.Count(kMinJoint);
        model_.joints.resize(count);
        for (PmxJoint& j : model_.joints) {
            j.name = Text();
            j.englishName = Text();
            j.type = in_.U8();
            j.bodyA = in_.Index(bodySize_);
            j.bodyB = in_.Index(bodySize_);
            j.position = in_.F32x3();
            j.rotation = in_.F32x3();
            j.moveLower = in_.F32x3();
            j.moveUpper = in_.F32x3();
            j.rotationLower = in_.F32x3();
            j.rotationUpper = in_.F32x3();
            j.springMove = in_.F32x3();
            j.springRotation = in_.F32x3();
            if (!in_.Ok()) return false;
            const size_t bodies = model_.rigidBodies.size();
            // -1 is accepted for either body, as it is for a rigid body's bone.
            if (!IndexInRange(j.bodyA, bodies, true) || !IndexInRange(j.bodyB, bodies, true))
                return Refuse("joint body out of range");
        }
        return in_.Ok();
    }

    ModelByteReader in_;
    // The caller's object, written directly; it must outlive the parser.
    PmxModel& model_;
    std::string reason_;
    // Index widths in bytes, replaced by the header's values before any index is read.
    int vertexSize_ = 1, textureSize_ = 1, materialSize_ = 1, boneSize_ = 1, morphSize_ = 1, bodySize_ = 1;
};

} // namespace

// On failure `out` comes back as an empty model, not as the sections read so far.
bool ReadPmx(const uint8_t* data, size_t size, PmxModel& out, std::string* error) {
    // Clearing first matters because optional fields are assigned only when present; entries left
    // from an earlier model would keep their old values through resize.
    out = PmxModel{};
    std::string reason;
    if (PmxParser(data, size, out).Parse(reason)) return true;
    out = PmxModel{};
    if (error) *error = reason;
    return false;
}

// When the file can't be read, `out` is left as it was, unlike a parse failure, which empties it.
bool ReadPmxFile(const std::string& path, PmxModel& out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return ReadPmx(bytes.data(), bytes.size(), out, error);
}

} // namespace kit::core
