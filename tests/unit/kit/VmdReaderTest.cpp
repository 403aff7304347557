// VMD reading against the golden files (each VMD has an XML twin listing what it holds), writing
// and reading back, and truncated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "PmxTestSupport.h"
#include "core/ModelText.h"
#include "core/PoseMath.h"
#include "core/VmdReader.h"
#include "core/VmdWriter.h"

namespace kit::core {
namespace {

using testing::MmdDir;
using testing::ReadBytes;

// Turns a golden file's XML twin into a VmdMotion by walking its tags in document order, then
// compares that with what ReadVmd makes of the binary file. The same comparison holds a motion
// against its own copy after WriteVmd and ReadVmd, which checks the writer without the XML. The
// other tests build, patch or cut VMD bytes at fixed offsets (a 30-byte signature, a 20-byte model
// name, a 4-byte bone count, then 111-byte bone keys) and check what the reader accepts and
// returns.
struct XmlTag {
    std::string name; // "/name" for a closing tag
    std::map<std::string, std::string> attributes;
};

// "&#x30BB;" and friends to UTF-8.
std::string DecodeEntities(const std::string& text) {
    // Handles hexadecimal references that fit one UTF-16 unit and end in a semicolon. Other text,
    // named entities included, is copied byte by byte, so UTF-8 passes through unchanged.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "&#x") == 0) {
            const size_t end = text.find(';', i);
            const auto code = static_cast<char32_t>(std::stoul(text.substr(i + 3, end - i - 3), nullptr, 16));
            // Low byte first: 0x30BB becomes BB 30. The length of 2 is passed on explicitly
            // because the high byte may be zero, as in 41 00 for "A".
            const std::string utf16{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
            out += Utf16LeToUtf8(reinterpret_cast<const uint8_t*>(utf16.data()), 2);
            i = end + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Just enough XML for the golden files: comments dropped, tags in order with their attributes.
std::vector<XmlTag> ReadXmlTags(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream all;
    all << file.rdbuf();
    // [\s\S] matches line breaks, which a dot doesn't, and the lazy *? stops at the first "-->",
    // so tags between two comments survive.
    const std::string text = std::regex_replace(all.str(), std::regex("<!--[\\s\\S]*?-->"), "");
    std::vector<XmlTag> tags;
    // The first group keeps the slash of a closing tag; the second takes the rest up to ">",
    // including the slash of a self-closing tag. The <?xml line doesn't match, because "?" is
    // neither a slash nor a letter.
    const std::regex tag("<(/?[A-Za-z]+)([^>]*)>"), attribute("([A-Za-z0-9]+)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        XmlTag t{(*it)[1], {}};
        // A named string, because the iterators below and their matches point into it; it has to
        // outlive the inner loop.
        const std::string attrs = (*it)[2];
        for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attribute);
             a != std::sregex_iterator(); ++a)
            t.attributes[(*a)[1]] = DecodeEntities((*a)[2]);
        tags.push_back(t);
    }
    return tags;
}

// A missing attribute throws from at(), and text that isn't a number throws from stof, so a golden
// file of an unexpected shape fails the test instead of reading as 0.
float Attr(const XmlTag& tag, const char* name) {
    return std::stof(tag.attributes.at(name));
}

// Control points go in as x1, y1, x2, y2, each a byte. defLinear falls through to the default
// VmdCurve, which therefore has to stand for a linear curve.
VmdCurve CurveOf(const XmlTag& tag) {
    if (tag.name == "defEaseInOut") return {64, 0, 64, 127};
    if (tag.name == "bezier") {
        auto byte = [&](const char* n) { return static_cast<uint8_t>(std::stoi(tag.attributes.at(n))); };
        return {byte("p1x"), byte("p1y"), byte("p2x"), byte("p2y")};
    }
    return {};
}

// Keeps other tags from using up a curve slot in MotionFromXml.
bool IsCurve(const XmlTag& tag) {
    return tag.name == "bezier" || tag.name == "defLinear" || tag.name == "defEaseInOut";
}

// The XML's "YXZ Euler" rotation: about z, then x, then y.
std::array<float, 4> EulerYxzDegrees(float x, float y, float z) {
    // pi / 360 is half a degree in radians, and the * 2 below makes it a whole one: 90 degrees
    // gives pi / 2. In the product the rightmost factor turns first, hence z, x, y.
    const float k = 3.14159265f / 360;
    const Quat q =
        AxisAngle({0, 1, 0}, y * k * 2) * AxisAngle({1, 0, 0}, x * k * 2) * AxisAngle({0, 0, 1}, z * k * 2);
    return {q.x, q.y, q.z, q.w};
}

// The motion the XML twin describes.
VmdMotion MotionFromXml(const std::filesystem::path& path) {
    // Parent tags append a key and the tags after them fill in back(), so a parent must come
    // before its children in the XML; otherwise back() would be called on an empty list. Values
    // that the XML leaves out keep the key's defaults.
    VmdMotion m;
    m.modelName = "カメラ・照明"; // what MMD names a camera and light motion; its XML leaves the name out
    std::string part;
    int curveTarget = -1; // next curve slot of the current element: 0..2 position, 3 rotation, 10+ camera
    for (const XmlTag& t : ReadXmlTags(path)) {
        if (t.name == "modelName") m.modelName = t.attributes.at("name");
        // Stays in force for the keys that follow, until the next part; bones and morphs share it
        // because their parts don't overlap.
        if (t.name == "bonePart" || t.name == "morphPart") part = t.attributes.at("name");
        if (t.name == "boneMotion") {
            m.boneKeys.push_back({});
            m.boneKeys.back().bone = part;
            m.boneKeys.back().frame = std::stoul(t.attributes.at("frame"));
        }
        // Each element sets its own starting slot instead of counting on from the last one, so a
        // position with fewer than three curves doesn't shift the rotation's curve out of slot 3.
        if (t.name == "bonePosition") {
            m.boneKeys.back().position = {Attr(t, "xPos"), Attr(t, "yPos"), Attr(t, "zPos")};
            curveTarget = 0;
        }
        if (t.name == "boneRotQuat") {
            m.boneKeys.back().rotation = {Attr(t, "qx"), Attr(t, "qy"), Attr(t, "qz"), Attr(t, "qw")};
            curveTarget = 3;
        }
        if (t.name == "boneRotEyxz") {
            m.boneKeys.back().rotation = EulerYxzDegrees(Attr(t, "xDeg"), Attr(t, "yDeg"), Attr(t, "zDeg"));
            curveTarget = 3;
        }
        // Once the rotation's curve is stored the target is 4, which neither curve branch accepts,
        // so a stray curve is ignored.
        if (IsCurve(t) && curveTarget >= 0 && curveTarget < 4)
            m.boneKeys.back().curves[curveTarget++] = CurveOf(t);
        if (IsCurve(t) && curveTarget >= 10) {
            const VmdCurve c = CurveOf(t);
            auto& bytes = m.cameraKeys.back().interpolation;
            // Camera curves are stored raw, four bytes per slot in the order x1, x2, y1, y2, not
            // the order of VmdCurve. The rotation's target of 13 is slot 3, so bytes 12 to 15, and
            // an ease-in-out curve is written there as 64, 64, 0, 127.
            const int slot = curveTarget++ - 10;
            bytes[slot * 4 + 0] = c.x1;
            bytes[slot * 4 + 1] = c.x2;
            bytes[slot * 4 + 2] = c.y1;
            bytes[slot * 4 + 3] = c.y2;
        }
        if (t.name == "morphMotion")
            m.morphKeys.push_back(
                {part, static_cast<uint32_t>(std::stoul(t.attributes.at("frame"))), Attr(t, "flex")});
        if (t.name == "cameraMotion") {
            VmdCameraKey key;
            key.frame = std::stoul(t.attributes.at("frame"));
            // Perspective is the default: a missing hasPerspective counts as true.
            key.orthographic =
                t.attributes.count("hasPerspective") && t.attributes.at("hasPerspective") == "false";
            // Fills the six slots before the child tags are seen, so a slot without a curve in the
            // XML stays linear. The points (20, 20) and (107, 107) lie on the diagonal, written
            // x1, x2, y1, y2.
            for (int slot = 0; slot < 6; ++slot) {
                const uint8_t linear[4] = {20, 107, 20, 107};
                std::copy(linear, linear + 4, key.interpolation.begin() + slot * 4);
            }
            m.cameraKeys.push_back(key);
        }
        // Slots 10, 11 and 12 take the x, y and z curves in turn; rotation, distance and view
        // angle have one slot each after them.
        if (t.name == "cameraTarget") {
            m.cameraKeys.back().target = {Attr(t, "xPos"), Attr(t, "yPos"), Attr(t, "zPos")};
            curveTarget = 10;
        }
        if (t.name == "cameraRotation") {
            m.cameraKeys.back().rotation = {Attr(t, "xRad"), Attr(t, "yRad"), Attr(t, "zRad")};
            curveTarget = 13;
        }
        if (t.name == "cameraRange") {
            m.cameraKeys.back().distance = Attr(t, "range");
            curveTarget = 14;
        }
        if (t.name == "projection") {
            m.cameraKeys.back().viewAngle = std::stoul(t.attributes.at("vertDeg"));
            curveTarget = 15;
        }
        // Colour and direction start out zero and are filled in by the next two kinds of tag.
        if (t.name == "luminousAct")
            m.lightKeys.push_back({static_cast<uint32_t>(std::stoul(t.attributes.at("frame"))), {}, {}});
        if (t.name == "lumiColor")
            m.lightKeys.back().color = {Attr(t, "rCol"), Attr(t, "gCol"), Attr(t, "bCol")};
        if (t.name == "lumiDirection")
            m.lightKeys.back().direction = {Attr(t, "xVec"), Attr(t, "yVec"), Attr(t, "zVec")};
        if (t.name == "shadowAct") {
            const std::string mode = t.attributes.at("mode");
            // A mode other than MODE_1 or MODE_2 becomes 0. The distance is taken from rawParam,
            // the number as stored in the file, so no conversion is needed to compare it.
            const uint8_t code = mode == "MODE_1" ? 1 : mode == "MODE_2" ? 2 : 0;
            m.shadowKeys.push_back(
                {static_cast<uint32_t>(std::stoul(t.attributes.at("frame"))), code, Attr(t, "rawParam")});
        }
        if (t.name == "flagMotion") {
            m.propertyKeys.push_back({static_cast<uint32_t>(std::stoul(t.attributes.at("frame"))),
                                      t.attributes.at("showModel") == "true",
                                      {}});
        }
        // Switches collect on the latest flagMotion key in document order, and ExpectSameMotion
        // compares them in that order.
        if (t.name == "ikSwitch")
            m.propertyKeys.back().ik.push_back({t.attributes.at("name"), t.attributes.at("valid") == "true"});
    }
    return m;
}

// The tolerance is absolute and applies to each component; `what` and the index tell which one
// failed.
void ExpectNear3(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5f) << what << " [" << i << "]";
}

// Quaternions q and -q are one rotation.
void ExpectSameRotation(const std::array<float, 4>& a, const std::array<float, 4>& b,
                        const std::string& what) {
    // For unit quaternions this is the cosine of half the angle between the two rotations, and
    // fabs makes q and -q equal: (0, 0, 0, 1) and (0, 0, 0, -1) give 1. A tolerance of 1e-4 lets
    // through about 1.6 degrees. A result well away from unit length fails as well.
    const float dot = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
    EXPECT_NEAR(dot, 1.0f, 1e-4f) << what;
}

// Takes the keys by value, so the caller's order is untouched, and the name as a member pointer,
// so one template serves bones and morphs. The sort is stable: two keys with the same name and
// frame keep their order from the file, and a pair of duplicates is compared in that order.
template <typename Key> std::vector<Key> SortedByNameAndFrame(std::vector<Key> keys, std::string Key::*name) {
    std::stable_sort(keys.begin(), keys.end(), [name](const Key& a, const Key& b) {
        return std::tie(a.*name, a.frame) < std::tie(b.*name, b.frame);
    });
    return keys;
}

// The XML groups keys by part while a VMD may hold them in another order, so bone and morph keys
// are sorted before they are paired up; the other kinds are compared in file order. The size
// checks are ASSERTs because the loops index both lists by one count. A failed ASSERT leaves this
// helper only, and the calling test goes on.
void ExpectSameMotion(const VmdMotion& read, const VmdMotion& golden) {
    EXPECT_EQ(read.modelName, golden.modelName);
    ASSERT_EQ(read.boneKeys.size(), golden.boneKeys.size());
    const auto bones = SortedByNameAndFrame(read.boneKeys, &VmdBoneKey::bone);
    const auto goldenBones = SortedByNameAndFrame(golden.boneKeys, &VmdBoneKey::bone);
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string what = goldenBones[i].bone + "@" + std::to_string(goldenBones[i].frame);
        EXPECT_EQ(bones[i].bone, goldenBones[i].bone);
        EXPECT_EQ(bones[i].frame, goldenBones[i].frame);
        ExpectNear3(bones[i].position, goldenBones[i].position, what);
        ExpectSameRotation(bones[i].rotation, goldenBones[i].rotation, what);
        // Curve points are whole bytes, so they must match exactly, unlike the floats above.
        for (int c = 0; c < 4; ++c) {
            const VmdCurve& a = bones[i].curves[c];
            const VmdCurve& b = goldenBones[i].curves[c];
            EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2)
                << what << " curve " << c;
        }
    }
    ASSERT_EQ(read.morphKeys.size(), golden.morphKeys.size());
    const auto morphs = SortedByNameAndFrame(read.morphKeys, &VmdMorphKey::morph);
    const auto goldenMorphs = SortedByNameAndFrame(golden.morphKeys, &VmdMorphKey::morph);
    for (size_t i = 0; i < morphs.size(); ++i) {
        EXPECT_EQ(morphs[i].morph, goldenMorphs[i].morph);
        EXPECT_EQ(morphs[i].frame, goldenMorphs[i].frame);
        EXPECT_NEAR(morphs[i].weight, goldenMorphs[i].weight, 1e-6f);
    }
    ASSERT_EQ(read.cameraKeys.size(), golden.cameraKeys.size());
    for (size_t i = 0; i < read.cameraKeys.size(); ++i) {
        const VmdCameraKey& a = read.cameraKeys[i];
        const VmdCameraKey& b = golden.cameraKeys[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_NEAR(a.distance, b.distance, 1e-5f);
        ExpectNear3(a.target, b.target, "camera target");
        ExpectNear3(a.rotation, b.rotation, "camera rotation");
        EXPECT_EQ(a.viewAngle, b.viewAngle);
        EXPECT_EQ(a.orthographic, b.orthographic);
        // Compares the raw bytes, so a reader that swapped the order of the curve points would
        // show up here.
        EXPECT_EQ(a.interpolation, b.interpolation) << "camera curves at frame " << a.frame;
    }
    ASSERT_EQ(read.lightKeys.size(), golden.lightKeys.size());
    for (size_t i = 0; i < read.lightKeys.size(); ++i) {
        EXPECT_EQ(read.lightKeys[i].frame, golden.lightKeys[i].frame);
        ExpectNear3(read.lightKeys[i].color, golden.lightKeys[i].color, "light colour");
        ExpectNear3(read.lightKeys[i].direction, golden.lightKeys[i].direction, "light direction");
    }
    ASSERT_EQ(read.shadowKeys.size(), golden.shadowKeys.size());
    for (size_t i = 0; i < read.shadowKeys.size(); ++i) {
        EXPECT_EQ(read.shadowKeys[i].frame, golden.shadowKeys[i].frame);
        EXPECT_EQ(read.shadowKeys[i].mode, golden.shadowKeys[i].mode);
        // A tighter tolerance than elsewhere, as this is the raw stored number.
        EXPECT_NEAR(read.shadowKeys[i].distance, golden.shadowKeys[i].distance, 1e-7f);
    }
    ASSERT_EQ(read.propertyKeys.size(), golden.propertyKeys.size());
    for (size_t i = 0; i < read.propertyKeys.size(); ++i) {
        EXPECT_EQ(read.propertyKeys[i].frame, golden.propertyKeys[i].frame);
        EXPECT_EQ(read.propertyKeys[i].visible, golden.propertyKeys[i].visible);
        ASSERT_EQ(read.propertyKeys[i].ik.size(), golden.propertyKeys[i].ik.size());
        for (size_t k = 0; k < read.propertyKeys[i].ik.size(); ++k) {
            EXPECT_EQ(read.propertyKeys[i].ik[k].bone, golden.propertyKeys[i].ik[k].bone);
            EXPECT_EQ(read.propertyKeys[i].ik[k].enabled, golden.propertyKeys[i].ik[k].enabled);
        }
    }
}

std::vector<std::filesystem::path> GoldenPairs() {
    std::vector<std::filesystem::path> pairs;
    const auto root = MmdDir() / "vmd-goldens";
    // Iterating over a missing directory would throw; an empty list lets the caller report it.
    if (!std::filesystem::exists(root)) return pairs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // A copy of the entry's path, first tested as the .vmd and then turned into the name of
        // its twin. A VMD without a twin is left out.
        auto xml = entry.path();
        if (xml.extension() != ".vmd") continue;
        xml.replace_extension(".xml");
        if (std::filesystem::exists(xml)) pairs.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes runs and their logs repeatable.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(VmdReader, EveryGoldenFileMatchesItsXmlTwin) {
    const auto pairs = GoldenPairs();
    // Without a lower bound, missing golden files would leave the loop empty and the test would
    // pass.
    ASSERT_GE(pairs.size(), 15u);
    for (const auto& vmd : pairs) {
        SCOPED_TRACE(vmd.string());
        const auto bytes = ReadBytes(vmd);
        VmdMotion read;
        std::string error;
        ASSERT_TRUE(ReadVmd(bytes.data(), bytes.size(), read, &error)) << error;
        auto xml = vmd;
        // replace_extension changes `xml` in place and returns it, which is why it works on a copy
        // of the loop's path.
        ExpectSameMotion(read, MotionFromXml(xml.replace_extension(".xml")));
    }
}

// Compares the two parsed motions, not the bytes, because a rewritten file may differ from the
// original in padding.
TEST(VmdReader, GoldenFilesSurviveAWriteAndRead) {
    for (const auto& vmd : GoldenPairs()) {
        SCOPED_TRACE(vmd.string());
        const auto bytes = ReadBytes(vmd);
        VmdMotion first, second;
        ASSERT_TRUE(ReadVmd(bytes.data(), bytes.size(), first));
        const auto written = WriteVmd(first);
        ASSERT_TRUE(ReadVmd(written.data(), written.size(), second));
        ExpectSameMotion(second, first);
    }
}

TEST(VmdReader, WrittenCurvesUseMmdsFourRowLayout) {
    const auto original = ReadBytes(MmdDir() / "vmd-goldens/vmd110820/motion/motion.vmd");
    VmdMotion motion;
    ASSERT_TRUE(ReadVmd(original.data(), original.size(), motion));
    motion.modelName = "model"; // the original's name field carries bytes after its NUL
    const auto written = WriteVmd(motion);
    // Keeps the comparisons below inside `written`, as their offsets come from the original's
    // layout. Bones are the first section after the header, so later sections can't move them.
    ASSERT_GE(written.size(), original.size());
    // Each bone key's 64 curve bytes sit after the header (50), the count (4) and 47 bytes of key.
    for (size_t key = 0; key < motion.boneKeys.size(); ++key) {
        // A key is 111 bytes: 15 of name, 4 of frame, 12 of position and 16 of rotation, which
        // make the 47, then 64 of curves. Key 1's curves start at 54 + 111 + 47 = 212.
        const size_t at = 54 + key * 111 + 47;
        EXPECT_TRUE(std::equal(written.begin() + at, written.begin() + at + 64, original.begin() + at))
            << key;
    }
}

TEST(VmdReader, AnOldStyleHeaderHasATenByteModelName) {
    VmdMotion motion;
    motion.boneKeys.push_back({"center", 7, {1, 2, 3}, {0, 0, 0, 1}, {}});
    auto bytes = WriteVmd(motion);
    const std::string old = "Vocaloid Motion Data file";
    // Overwrites the first 25 bytes of the 30-byte signature field; the field keeps its length, so
    // the name still starts at 30.
    std::copy(old.begin(), old.end(), bytes.begin());
    // The model name is empty here, so nothing of it is lost. A reader that still took 20 bytes
    // would swallow the bone count and the start of the first key.
    bytes.erase(bytes.begin() + 40, bytes.begin() + 50); // the name field shrinks to 10 bytes
    VmdMotion read;
    ASSERT_TRUE(ReadVmd(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.boneKeys.size(), 1u);
    EXPECT_EQ(read.boneKeys[0].bone, "center");
    EXPECT_EQ(read.boneKeys[0].frame, 7u);
}

TEST(VmdReader, NamesRoundTripThroughShiftJis) {
    VmdMotion motion;
    motion.modelName = "初音ミク";
    // Half-width katakana, kana, kanji, full-width letters; the last name is cut at a whole character.
    for (const char* name : {"ﾈｸﾀｲＩＫ", "左つま先ＩＫ", "センター", "右足首あいうえおか"})
        motion.boneKeys.push_back({name, 0, {}, {0, 0, 0, 1}, {}});
    const auto bytes = WriteVmd(motion);
    VmdMotion read;
    ASSERT_TRUE(ReadVmd(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read.modelName, "初音ミク");
    EXPECT_EQ(read.boneKeys[0].bone, "ﾈｸﾀｲＩＫ");
    EXPECT_EQ(read.boneKeys[1].bone, "左つま先ＩＫ");
    EXPECT_EQ(read.boneKeys[2].bone, "センター");
    // A bone name has 15 bytes. These nine characters need two bytes each in Shift-JIS, 18 in all;
    // seven fit in 14, and the eighth would end at 16. Cutting at byte 15 would leave half a
    // character.
    EXPECT_EQ(read.boneKeys[3].bone, "右足首あいうえ");
}

// A prefix either stops cleanly at a section boundary (fewer keys) or fails; it never crashes
// and never yields more than the whole file holds.
TEST(VmdReader, EveryPrefixOfAFileFailsCleanlyOrEndsAtASection) {
    for (const char* name : {"vmd-goldens/vmd110820/motion/motion.vmd", "vmd-goldens/vmd130609/flag/flag.vmd",
                             "vmd-goldens/vmd110820/camera/camera.vmd"}) {
        const auto bytes = ReadBytes(MmdDir() / name);
        VmdMotion whole;
        ASSERT_TRUE(ReadVmd(bytes.data(), bytes.size(), whole));
        int accepted = 0;
        for (size_t length = 0; length < bytes.size(); ++length) {
            // Copied to a vector of its own, so a read past the end leaves the allocation instead
            // of landing in the rest of the file, and a memory checker can see it. Length 0 is
            // tried too.
            const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            VmdMotion part;
            if (!ReadVmd(prefix.data(), prefix.size(), part)) {
                // A failed read must not hand back the keys it had parsed before it stopped.
                EXPECT_TRUE(part.boneKeys.empty() && part.modelName.empty());
                continue;
            }
            ++accepted;
            // The sections are added up because a prefix may end after any of them; those it
            // doesn't reach must be empty, not filled with leftovers.
            EXPECT_LE(part.boneKeys.size() + part.morphKeys.size() + part.cameraKeys.size() +
                          part.propertyKeys.size(),
                      whole.boneKeys.size() + whole.morphKeys.size() + whole.cameraKeys.size() +
                          whole.propertyKeys.size());
        }
        EXPECT_GE(accepted, 1) << name << ": a file that stops after its bone section is still a motion";
    }
}

// The count is the four bytes at offset 50, right after the header. 2 is one too many: it needs
// 222 bytes of keys, and the file has 111 plus a short tail of section counts. 0xFFFFFFFF would
// need about 476 GB, so the count has to be held against the bytes left before anything is sized
// by it.
TEST(VmdReader, RefusesCountsLargerThanTheFile) {
    VmdMotion motion;
    motion.boneKeys.push_back({"center", 0, {}, {0, 0, 0, 1}, {}});
    auto bytes = WriteVmd(motion);
    for (uint32_t count : {2u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (int i = 0; i < 4; ++i)
            bytes[50 + i] = static_cast<uint8_t>(count >> (8 * i));
        VmdMotion read;
        EXPECT_FALSE(ReadVmd(bytes.data(), bytes.size(), read)) << count;
    }
}

} // namespace
} // namespace kit::core
