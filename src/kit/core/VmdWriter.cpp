// The VMD writer: every section in file order.
#include "core/VmdWriter.h"

#include "core/ModelByteWriter.h"
#include "core/ModelText.h"

namespace kit::core {
namespace {

// Cuts Shift_JIS text to `size` bytes without splitting a double-byte character.
std::string FitShiftJis(const std::string& utf8, size_t size) {
    const std::string sjis = Utf8ToShiftJis(utf8);
    size_t end = 0;
    while (end < sjis.size()) {
        const auto lead = static_cast<uint8_t>(sjis[end]);
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        // Advances by whole characters. With a size of 15, eight double-byte characters stop at 14
        // bytes, because the eighth would end at 16.
        const size_t next = end + (doubleByte ? 2 : 1);
        if (next > size) break;
        end = next;
    }
    // If the text ends in a lone lead byte, `end` can pass the string's length; substr then simply
    // returns what is there.
    return sjis.substr(0, end);
}

// MMD stores the sixteen curve bytes four times, each row shifted one byte further, with the
// tail of the later rows padded by 01 00 00.
void Curves(ModelByteWriter& out, const VmdBoneKey& key) {
    // Grouped by coordinate and not by channel, the same layout the reader's BoneKeys takes apart.
    uint8_t row[16];
    for (int c = 0; c < 4; ++c) {
        row[c] = key.curves[c].x1;
        row[4 + c] = key.curves[c].y1;
        row[8 + c] = key.curves[c].x2;
        row[12 + c] = key.curves[c].y2;
    }
    static constexpr uint8_t kPad[3] = {1, 0, 0};
    // Each pass writes 16 bytes, 64 in all. At shift 2, for example, bytes 2 to 15 of the row are
    // followed by 01 00. The reader needs only the unshifted first row.
    for (int shift = 0; shift < 4; ++shift) {
        out.Bytes(row + shift, 16 - shift);
        out.Bytes(kPad, shift);
    }
}

} // namespace

// Every section starts with its key count, written even when it is zero, because the reader finds
// sections by order alone. Keys go out in the order they are stored, without sorting. Field widths
// and order must stay in step with VmdReader, whose record sizes are built from the same layout.
std::vector<uint8_t> WriteVmd(const VmdMotion& motion) {
    ModelByteWriter out;
    out.FixedText("Vocaloid Motion Data 0002", 30);
    out.FixedText(FitShiftJis(motion.modelName, 20), 20);
    out.U32(static_cast<uint32_t>(motion.boneKeys.size()));
    for (const VmdBoneKey& key : motion.boneKeys) {
        // Long names are cut to the field, so names that differ only beyond 15 Shift_JIS bytes
        // become the same name in the file.
        out.FixedText(FitShiftJis(key.bone, 15), 15);
        out.U32(key.frame);
        out.F32s(key.position);
        out.F32s(key.rotation);
        Curves(out, key);
    }
    out.U32(static_cast<uint32_t>(motion.morphKeys.size()));
    for (const VmdMorphKey& key : motion.morphKeys) {
        out.FixedText(FitShiftJis(key.morph, 15), 15);
        out.U32(key.frame);
        out.F32(key.weight);
    }
    out.U32(static_cast<uint32_t>(motion.cameraKeys.size()));
    for (const VmdCameraKey& key : motion.cameraKeys) {
        out.U32(key.frame);
        out.F32(key.distance);
        out.F32s(key.target);
        out.F32s(key.rotation);
        // The curve bytes pass through unchanged, as the reader stored them.
        out.Bytes(key.interpolation.data(), key.interpolation.size());
        out.U32(key.viewAngle);
        out.U8(key.orthographic ? 1 : 0);
    }
    out.U32(static_cast<uint32_t>(motion.lightKeys.size()));
    for (const VmdLightKey& key : motion.lightKeys) {
        out.U32(key.frame);
        out.F32s(key.color);
        out.F32s(key.direction);
    }
    out.U32(static_cast<uint32_t>(motion.shadowKeys.size()));
    for (const VmdShadowKey& key : motion.shadowKeys) {
        out.U32(key.frame);
        out.U8(key.mode);
        out.F32(key.distance);
    }
    out.U32(static_cast<uint32_t>(motion.propertyKeys.size()));
    for (const VmdPropertyKey& key : motion.propertyKeys) {
        out.U32(key.frame);
        out.U8(key.visible ? 1 : 0);
        // The switch count makes the key's length known: two switches give 9 + 2 * 21 = 51 bytes.
        out.U32(static_cast<uint32_t>(key.ik.size()));
        for (const VmdIkSwitch& ik : key.ik) {
            out.FixedText(FitShiftJis(ik.bone, 20), 20);
            out.U8(ik.enabled ? 1 : 0);
        }
    }
    return out.Take();
}

// The whole motion is built in memory before the file is written, and the result is that of
// WriteWholeFile.
bool WriteVmdFile(const std::string& path, const VmdMotion& motion) {
    return WriteWholeFile(path, WriteVmd(motion));
}

} // namespace kit::core
