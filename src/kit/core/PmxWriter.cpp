// The PMX 2.0 writer: the reader's sections in the same order, mirrored.
#include "core/PmxWriter.h"

#include "core/ModelByteWriter.h"
#include "core/ModelText.h"

namespace kit::core {
namespace {

// These indices are signed because -1 means none, so one byte reaches 127 and two reach 32767. A
// table of 127 entries gets 1 byte, 128 gets 2, and 32768 gets 4.
int SignedIndexSize(size_t count) {
    return count < 128 ? 1 : count < 32768 ? 2 : 4;
}
// Vertex indices have no "none" value, so the narrow widths are unsigned and reach further: 255
// vertices get 1 byte, 256 get 2, and 65536 get 4.
int VertexIndexSize(size_t count) {
    return count < 256 ? 1 : count < 65536 ? 2 : 4;
}

// Decides three things that must agree: the numbering in morphIndex_, the morph count written, and
// the records written.
bool WrittenIn20(const PmxMorph& morph) {
    return morph.type != PmxMorphType::Flip && morph.type != PmxMorphType::Impulse;
}

// Serialises one model into a byte buffer. The constructor settles the index widths and the new
// morph numbers first, because the header states the widths and later sections use both. The
// section methods then append to out_ in file order, and each must write exactly the fields that
// its counterpart in the reader consumes.
class PmxEmitter {
public:
    explicit PmxEmitter(const PmxModel& model)
        : model_(model), vertexSize_(VertexIndexSize(model.vertices.size())),
          textureSize_(SignedIndexSize(model.textures.size())),
          materialSize_(SignedIndexSize(model.materials.size())),
          boneSize_(SignedIndexSize(model.bones.size())), morphSize_(SignedIndexSize(model.morphs.size())),
          bodySize_(SignedIndexSize(model.rigidBodies.size())) {
        // Morph indices shift when 2.1-only morphs are left out.
        int next = 0;
        // For morphs of type Vertex, Flip, Bone this gives 0, -1, 1: the Bone morph moves up to
        // the place the Flip morph leaves. The table keeps one entry per original morph, so an old
        // index can look up its new one directly.
        for (const PmxMorph& m : model.morphs)
            morphIndex_.push_back(WrittenIn20(m) ? next++ : -1);
    }

    // Takes the buffer out of the writer at the end, so an emitter is meant for a single call.
    std::vector<uint8_t> Emit() {
        Header();
        Vertices();
        Faces();
        Textures();
        Materials();
        Bones();
        Morphs();
        DisplayFrames();
        RigidBodies();
        Joints();
        return out_.Take();
    }

private:
    // The length must be taken after conversion, since it counts UTF-16 bytes: "AB" is written as
    // 4 followed by four bytes. An empty string is just a zero length.
    void Text(const std::string& text) {
        const std::string utf16 = Utf8ToUtf16Le(text);
        out_.I32(static_cast<int32_t>(utf16.size()));
        out_.Bytes(utf16.data(), utf16.size());
    }

    // Maps a position in model_.morphs to its position in the written file. Gives -1 for a morph
    // that was left out and for an index outside the table. References to morphs must go through
    // here, or they would point at the wrong record once an earlier morph is dropped.
    int32_t MorphIndex(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < morphIndex_.size() ? morphIndex_[index] : -1;
    }

    void Header() {
        out_.Bytes("PMX ", 4);
        // Fixed at 2.0 whatever model_.version says, which is why the 2.1-only weight and morph
        // types are converted or left out.
        out_.F32(2.0f);
        out_.U8(8);
        // Clamped to the format's range of 0 to 4. The loop in Vertices stops at the same limits,
        // so the number declared here matches what each vertex holds.
        const int extraUv = model_.extraUvCount < 0 ? 0 : model_.extraUvCount > 4 ? 4 : model_.extraUvCount;
        // Text encoding first, where 0 is UTF-16LE, then the UV count and the six index widths in
        // the order the reader expects. model_.utf8 plays no part.
        const uint8_t globals[8] = {0,
                                    static_cast<uint8_t>(extraUv),
                                    static_cast<uint8_t>(vertexSize_),
                                    static_cast<uint8_t>(textureSize_),
                                    static_cast<uint8_t>(materialSize_),
                                    static_cast<uint8_t>(boneSize_),
                                    static_cast<uint8_t>(morphSize_),
                                    static_cast<uint8_t>(bodySize_)};
        out_.Bytes(globals, sizeof globals);
        Text(model_.name);
        Text(model_.englishName);
        Text(model_.comment);
        Text(model_.englishComment);
    }

    void Vertices() {
        out_.I32(static_cast<int32_t>(model_.vertices.size()));
        for (const PmxVertex& v : model_.vertices) {
            out_.F32s(v.position);
            out_.F32s(v.normal);
            out_.F32s(v.uv);
            for (int i = 0; i < model_.extraUvCount && i < 4; ++i)
                out_.F32s(v.extraUv[i]);
            Weights(v);
            out_.F32(v.edgeScale);
        }
    }

    void Weights(const PmxVertex& v) {
        // Both types store four bones and four weights in the same layout, so only the type byte
        // has to change. The bones and weights are kept, but the file now asks for Bdef4 blending.
        const PmxWeightType type = v.weightType == PmxWeightType::Qdef ? PmxWeightType::Bdef4 : v.weightType;
        out_.U8(static_cast<uint8_t>(type));
        switch (type) {
        case PmxWeightType::Bdef1:
            // No weight follows, as a single bone implies a weight of 1.
            out_.Index(v.bones[0], boneSize_);
            break;
        case PmxWeightType::Bdef2:
        case PmxWeightType::Sdef:
            out_.Index(v.bones[0], boneSize_);
            out_.Index(v.bones[1], boneSize_);
            // The second weight is left out because readers derive it as 1 minus the first. If the
            // model held 0.5 and 0.25, the second would come back as 0.5.
            out_.F32(v.weights[0]);
            if (type == PmxWeightType::Sdef) {
                out_.F32s(v.sdefC);
                out_.F32s(v.sdefR0);
                out_.F32s(v.sdefR1);
            }
            break;
        // Only Bdef4 arrives here, Qdef having been replaced above. All four slots are written,
        // including unused ones with bone -1.
        default:
            for (int32_t b : v.bones)
                out_.Index(b, boneSize_);
            for (float w : v.weights)
                out_.F32(w);
            break;
        }
    }

    void Faces() {
        // The number of indices, three per triangle, not the number of triangles.
        out_.I32(static_cast<int32_t>(model_.indices.size()));
        for (uint32_t index : model_.indices)
            out_.Index(static_cast<int32_t>(index), vertexSize_);
    }

    void Textures() {
        out_.I32(static_cast<int32_t>(model_.textures.size()));
        for (const std::string& path : model_.textures)
            Text(path);
    }

    void Materials() {
        out_.I32(static_cast<int32_t>(model_.materials.size()));
        for (const PmxMaterial& m : model_.materials) {
            Text(m.name);
            Text(m.englishName);
            out_.F32s(m.diffuse);
            out_.F32s(m.specular);
            out_.F32(m.specularPower);
            out_.F32s(m.ambient);
            out_.U8(m.flags);
            out_.F32s(m.edgeColor);
            out_.F32(m.edgeSize);
            out_.Index(m.texture, textureSize_);
            out_.Index(m.sphereTexture, textureSize_);
            out_.U8(m.sphereMode);
            out_.U8(m.sharedToon ? 1 : 0);
            // The flag byte just written tells the reader how wide this field is, so both branches
            // must agree with it.
            if (m.sharedToon) {
                out_.U8(static_cast<uint8_t>(m.toon));
            } else {
                out_.Index(m.toon, textureSize_);
            }
            Text(m.memo);
            out_.I32(m.indexCount);
        }
    }

    void Bones() {
        out_.I32(static_cast<int32_t>(model_.bones.size()));
        for (const PmxBone& b : model_.bones)
            Bone(b);
    }

    // The flags are written as they stand, and the optional blocks after them must follow the same
    // conditions and order as the reader's. A value whose flag is off is dropped: an appendParent
    // without an append flag doesn't reach the file.
    void Bone(const PmxBone& b) {
        Text(b.name);
        Text(b.englishName);
        out_.F32s(b.position);
        out_.Index(b.parent, boneSize_);
        out_.I32(b.layer);
        out_.U16(b.flags);
        if (b.Has(kPmxBoneConnected)) {
            out_.Index(b.tailBone, boneSize_);
        } else {
            out_.F32s(b.tailOffset);
        }
        // Written once even when both flags are set.
        if (b.Has(kPmxBoneAppendRotation) || b.Has(kPmxBoneAppendTranslation)) {
            out_.Index(b.appendParent, boneSize_);
            out_.F32(b.appendRatio);
        }
        if (b.Has(kPmxBoneFixedAxis)) out_.F32s(b.fixedAxis);
        if (b.Has(kPmxBoneLocalAxis)) {
            out_.F32s(b.localAxisX);
            out_.F32s(b.localAxisZ);
        }
        if (b.Has(kPmxBoneExternalParent)) out_.I32(b.externalKey);
        // IK data closes the record, so other bones are finished at this point.
        if (!b.Has(kPmxBoneIk)) return;
        out_.Index(b.ikTarget, boneSize_);
        out_.I32(b.ikLoops);
        out_.F32(b.ikLimitAngle);
        out_.I32(static_cast<int32_t>(b.ikLinks.size()));
        for (const PmxIkLink& link : b.ikLinks) {
            out_.Index(link.bone, boneSize_);
            out_.U8(link.hasLimit ? 1 : 0);
            if (link.hasLimit) {
                out_.F32s(link.lower);
                out_.F32s(link.upper);
            }
        }
    }

    void Morphs() {
        // The count comes before the records and must leave out the skipped morphs; using the
        // table size would make a reader take the next section for more morphs.
        int32_t written = 0;
        for (const PmxMorph& m : model_.morphs)
            written += WrittenIn20(m) ? 1 : 0;
        out_.I32(written);
        for (const PmxMorph& m : model_.morphs) {
            if (!WrittenIn20(m)) continue;
            Text(m.name);
            Text(m.englishName);
            out_.U8(m.panel);
            out_.U8(static_cast<uint8_t>(m.type));
            MorphOffsets(m);
        }
    }

    // Called only for morphs that pass WrittenIn20, so no case is needed for Flip or Impulse.
    void MorphOffsets(const PmxMorph& m) {
        switch (m.type) {
        case PmxMorphType::Group:
            out_.I32(static_cast<int32_t>(m.groupOffsets.size()));
            for (const auto& o : m.groupOffsets) {
                out_.Index(MorphIndex(o.morph), morphSize_);
                out_.F32(o.weight);
            }
            break;
        case PmxMorphType::Vertex:
            out_.I32(static_cast<int32_t>(m.vertexOffsets.size()));
            for (const auto& o : m.vertexOffsets) {
                out_.Index(o.vertex, vertexSize_);
                out_.F32s(o.offset);
            }
            break;
        case PmxMorphType::Bone:
            out_.I32(static_cast<int32_t>(m.boneOffsets.size()));
            for (const auto& o : m.boneOffsets) {
                out_.Index(o.bone, boneSize_);
                out_.F32s(o.translation);
                out_.F32s(o.rotation);
            }
            break;
        case PmxMorphType::Material:
            out_.I32(static_cast<int32_t>(m.materialOffsets.size()));
            for (const auto& o : m.materialOffsets)
                MaterialOffset(o);
            break;
        // The base UV and the four additional UV types share one layout; the type byte already
        // written tells them apart.
        default:
            out_.I32(static_cast<int32_t>(m.uvOffsets.size()));
            for (const auto& o : m.uvOffsets) {
                out_.Index(o.vertex, vertexSize_);
                out_.F32s(o.offset);
            }
            break;
        }
    }

    // Field order and sizes mirror the reader's function of the same name: an index, a byte and 28
    // floats.
    void MaterialOffset(const PmxMaterialOffset& o) {
        out_.Index(o.material, materialSize_);
        out_.U8(o.operation);
        out_.F32s(o.diffuse);
        out_.F32s(o.specular);
        out_.F32(o.specularPower);
        out_.F32s(o.ambient);
        out_.F32s(o.edgeColor);
        out_.F32(o.edgeSize);
        out_.F32s(o.texture);
        out_.F32s(o.sphere);
        out_.F32s(o.toon);
    }

    void DisplayFrames() {
        out_.I32(static_cast<int32_t>(model_.displayFrames.size()));
        for (const PmxDisplayFrame& f : model_.displayFrames) {
            Text(f.name);
            Text(f.englishName);
            out_.U8(f.special ? 1 : 0);
            out_.I32(static_cast<int32_t>(f.elements.size()));
            for (const PmxFrameElement& e : f.elements) {
                out_.U8(e.isMorph ? 1 : 0);
                // Morph elements use the renumbered index and the morph width, bone elements their
                // own index and the bone width. Both choices must match the kind byte written just
                // before.
                out_.Index(e.isMorph ? MorphIndex(e.index) : e.index, e.isMorph ? morphSize_ : boneSize_);
            }
        }
    }

    void RigidBodies() {
        out_.I32(static_cast<int32_t>(model_.rigidBodies.size()));
        for (const PmxRigidBody& r : model_.rigidBodies) {
            Text(r.name);
            Text(r.englishName);
            out_.Index(r.bone, boneSize_);
            out_.U8(r.group);
            out_.U16(r.noCollisionMask);
            out_.U8(r.shape);
            out_.F32s(r.size);
            out_.F32s(r.position);
            out_.F32s(r.rotation);
            out_.F32(r.mass);
            out_.F32(r.linearDamping);
            out_.F32(r.angularDamping);
            out_.F32(r.restitution);
            out_.F32(r.friction);
            out_.U8(r.mode);
        }
    }

    void Joints() {
        out_.I32(static_cast<int32_t>(model_.joints.size()));
        for (const PmxJoint& j : model_.joints) {
            Text(j.name);
            Text(j.englishName);
            out_.U8(j.type);
            out_.Index(j.bodyA, bodySize_);
            out_.Index(j.bodyB, bodySize_);
            // The order of this list is the order in the file. Pointers avoid copying the vectors
            // while looping.
            for (const PmxVec3* v : {&j.position, &j.rotation, &j.moveLower, &j.moveUpper, &j.rotationLower,
                                     &j.rotationUpper, &j.springMove, &j.springRotation})
                out_.F32s(*v);
        }
    }

    // Held by reference, so the model must stay alive and unchanged until Emit returns.
    const PmxModel& model_;
    ModelByteWriter out_;
    // Widths in bytes, worked out from the table sizes. morphSize_ counts the dropped morphs too,
    // so it may be wider than needed but is never too narrow.
    int vertexSize_, textureSize_, materialSize_, boneSize_, morphSize_, bodySize_;
    std::vector<int32_t> morphIndex_;
};

} // namespace

// Builds the whole file in memory and leaves the model unchanged.
std::vector<uint8_t> WritePmx(const PmxModel& model) {
    return PmxEmitter(model).Emit();
}

// The bytes are complete before the file is touched; the result is that of the file write.
bool WritePmxFile(const std::string& path, const PmxModel& model) {
    return WriteWholeFile(path, WritePmx(model));
}

} // namespace kit::core
