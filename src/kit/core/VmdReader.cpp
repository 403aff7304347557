// The VMD reader. Names are Shift_JIS in fixed fields; a motion repeats a few names thousands of
// times, so each distinct field is converted once.
#include "core/VmdReader.h"

#include <cstring>
#include <map>
#include <vector>

#include "core/ModelByteReader.h"
#include "core/ModelByteWriter.h"
#include "core/ModelText.h"

namespace kit::core {
namespace {

// Parses the bytes of a motion file into a VmdMotion. Parse checks the header, then runs the
// section readers in file order through Section, which accepts the end of the data as an empty
// section. All of them advance one shared byte reader, so each must consume exactly the bytes of
// its records or everything after it is misread. Names go through a cache that lasts for one
// parse. ReadVmd wraps this so that a failed parse leaves an empty motion, not a partly filled
// one.
constexpr size_t kHeaderSize = 30;
constexpr size_t kBoneNameSize = 15;
// 111 bytes: name, frame, position, rotation and curves. The sum must match what BoneKeys reads
// for one key.
constexpr size_t kBoneKeySize = kBoneNameSize + 4 + 12 + 16 + 64;
constexpr size_t kMorphKeySize = kBoneNameSize + 4 + 4;
constexpr size_t kCameraKeySize = 4 + 4 + 12 + 12 + 24 + 4 + 1;
constexpr size_t kLightKeySize = 4 + 12 + 12;
constexpr size_t kShadowKeySize = 4 + 1 + 4;
constexpr size_t kIkNameSize = 20;
// The size of a key without IK switches: frame, visibility and switch count. Each switch adds
// another 21 bytes.
constexpr size_t kPropertyKeyMinSize = 4 + 1 + 4;

class VmdParser {
public:
    VmdParser(const uint8_t* data, size_t size, VmdMotion& motion) : in_(data, size), motion_(motion) {}

    bool Parse(std::string& error) {
        if (!Header()) {
            error = "not a VMD file";
            return false;
        }
        // The order is the file's own, and && stops at the first section that fails, so the
        // position reported below is where reading stopped.
        const bool ok = Section(&VmdParser::BoneKeys) && Section(&VmdParser::MorphKeys) &&
                        Section(&VmdParser::CameraKeys) && Section(&VmdParser::LightKeys) &&
                        Section(&VmdParser::ShadowKeys) && Section(&VmdParser::PropertyKeys);
        if (!ok) error = "truncated or corrupt VMD at byte " + std::to_string(in_.Position());
        return ok;
    }

private:
    // The file may stop cleanly before any section.
    bool Section(bool (VmdParser::*read)()) { return in_.Ok() && (in_.Remaining() == 0 || (this->*read)()); }

    // The text ends at the first zero byte or at the full field width, and whatever follows the
    // zero is ignored. The returned reference stays valid while names_ grows, because std::map
    // never moves its entries.
    const std::string& Name(size_t fieldSize) {
        const uint8_t* field = in_.Bytes(fieldSize);
        static const std::string empty;
        if (!field) return empty;
        size_t length = 0;
        while (length < fieldSize && field[length] != 0)
            ++length;
        std::string raw(reinterpret_cast<const char*>(field), length);
        auto found = names_.find(raw);
        // The key is the raw bytes without the field width, so a bone key and an IK switch with
        // the same name share one conversion.
        if (found == names_.end()) found = names_.emplace(raw, ShiftJisToUtf8(field, length)).first;
        return found->second;
    }

    bool Header() {
        const uint8_t* magic = in_.Bytes(kHeaderSize);
        if (!magic) return false;
        size_t nameSize = 0;
        // Only the 25 signature characters are compared; the other five header bytes are ignored.
        // The signature decides whether the model name takes 20 or 10 bytes, and with it where the
        // first section starts.
        if (std::memcmp(magic, "Vocaloid Motion Data 0002", 25) == 0) {
            nameSize = 20;
        } else if (std::memcmp(magic, "Vocaloid Motion Data file", 25) == 0) {
            nameSize = 10;
        } else {
            return false;
        }
        motion_.modelName = Name(nameSize);
        return in_.Ok();
    }

    bool BoneKeys() {
        motion_.boneKeys.resize(in_.Count(kBoneKeySize));
        for (VmdBoneKey& key : motion_.boneKeys) {
            key.bone = Name(kBoneNameSize);
            key.frame = in_.U32();
            key.position = in_.F32x3();
            key.rotation = in_.F32x4();
            // All 64 bytes are consumed, but only the first 16 are used. Rotation, for example, is
            // channel 3 and takes bytes 3, 7, 11 and 15 as x1, y1, x2 and y2.
            const uint8_t* curves = in_.Bytes(64);
            if (!curves) return false;
            // The first row holds x1 of X, Y, Z and rotation, then y1, x2 and y2 of each.
            for (int c = 0; c < 4; ++c)
                key.curves[c] = {curves[c], curves[4 + c], curves[8 + c], curves[12 + c]};
        }
        return in_.Ok();
    }

    bool MorphKeys() {
        motion_.morphKeys.resize(in_.Count(kMorphKeySize));
        for (VmdMorphKey& key : motion_.morphKeys) {
            key.morph = Name(kBoneNameSize);
            key.frame = in_.U32();
            key.weight = in_.F32();
        }
        return in_.Ok();
    }

    bool CameraKeys() {
        motion_.cameraKeys.resize(in_.Count(kCameraKeySize));
        for (VmdCameraKey& key : motion_.cameraKeys) {
            key.frame = in_.U32();
            key.distance = in_.F32();
            key.target = in_.F32x3();
            key.rotation = in_.F32x3();
            const uint8_t* curves = in_.Bytes(24);
            if (!curves) return false;
            std::memcpy(key.interpolation.data(), curves, 24);
            key.viewAngle = in_.U32();
            key.orthographic = in_.U8() != 0;
        }
        return in_.Ok();
    }

    bool LightKeys() {
        motion_.lightKeys.resize(in_.Count(kLightKeySize));
        for (VmdLightKey& key : motion_.lightKeys) {
            key.frame = in_.U32();
            key.color = in_.F32x3();
            key.direction = in_.F32x3();
        }
        return in_.Ok();
    }

    bool ShadowKeys() {
        motion_.shadowKeys.resize(in_.Count(kShadowKeySize));
        for (VmdShadowKey& key : motion_.shadowKeys) {
            key.frame = in_.U32();
            key.mode = in_.U8();
            key.distance = in_.F32();
        }
        return in_.Ok();
    }

    bool PropertyKeys() {
        motion_.propertyKeys.resize(in_.Count(kPropertyKeyMinSize));
        for (VmdPropertyKey& key : motion_.propertyKeys) {
            key.frame = in_.U32();
            key.visible = in_.U8() != 0;
            // Keys vary in length, so each one carries its own switch count, with 21 bytes per
            // switch.
            key.ik.resize(in_.Count(kIkNameSize + 1));
            for (VmdIkSwitch& ik : key.ik) {
                ik.bone = Name(kIkNameSize);
                ik.enabled = in_.U8() != 0;
            }
            // Checked after each key, so a bad one ends the loop before later keys size their
            // lists from it.
            if (!in_.Ok()) return false;
        }
        return in_.Ok();
    }

    ModelByteReader in_;
    VmdMotion& motion_;
    std::map<std::string, std::string> names_;
};

} // namespace

// The parser writes straight into `out`, so it is cleared first to drop old keys and again on
// failure. `error` is written only on failure and may be null.
bool ReadVmd(const uint8_t* data, size_t size, VmdMotion& out, std::string* error) {
    out = VmdMotion{};
    std::string reason;
    if (VmdParser(data, size, out).Parse(reason)) return true;
    out = VmdMotion{};
    if (error) *error = reason;
    return false;
}

// If the file cannot be read, `out` keeps its former contents; a parse failure empties it.
bool ReadVmdFile(const std::string& path, VmdMotion& out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return ReadVmd(bytes.data(), bytes.size(), out, error);
}

} // namespace kit::core
