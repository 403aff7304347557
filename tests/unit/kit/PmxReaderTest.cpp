// PMX reading against the shared fixtures (and the JSON dump of one of them), writing and reading
// back, and malformed files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "PmxTestSupport.h"
#include "core/PmxReader.h"
#include "core/PmxWriter.h"

namespace kit::core {
namespace {

using testing::MakeLegModel;
using testing::MmdDir;
using testing::ReadBytes;

// Checks the PMX reader by passing models through ReadPmx or ReadPmxFile and comparing what comes
// out with fixtures, known values or the model that went in. Round trips run a model through
// WritePmx and back, then hand both copies to ExpectSameModel. Bad input is made in three ways: by
// cutting a fixture short, by patching bytes of a written model at computed offsets, and by
// writing out a model that holds bad values. The tests share only the fixture list and the
// helpers, so they can run in any order.
const char* const kFixtures[] = {"loader-fixtures/test_1bone_cube.pmx",
                                 "loader-fixtures/test_append_bone.pmx", "loader-fixtures/test_fix_axis.pmx",
                                 "loader-fixtures/test_given_bone_comprehensive.pmx",
                                 "ik-fixtures/ik_multi_axis_limit.pmx"};

// The numbers of a JSON array named `key` inside `text`, after `from`.
std::vector<float> JsonNumbers(const std::string& text, const std::string& key, size_t from = 0) {
    // This is a text search, not a JSON parser: the key must be present and its array flat,
    // because the first closing bracket ends the list. Searching with the quotes keeps "position"
    // from matching inside "positions".
    const size_t at = text.find("\"" + key + "\"", from);
    const size_t open = text.find('[', at), close = text.find(']', open);
    std::vector<float> numbers;
    std::stringstream list(text.substr(open + 1, close - open - 1));
    std::string item;
    // Splitting "0.5, 1" gives "0.5" and " 1"; stof skips leading white space, so line breaks and
    // indentation in the dump do no harm.
    while (std::getline(list, item, ','))
        numbers.push_back(std::stof(item));
    return numbers;
}

TEST(PmxReader, ReadsEveryFixture) {
    for (const char* name : kFixtures) {
        PmxModel model;
        std::string error;
        // A plain expectation, so one unreadable fixture is reported and the rest are still tried.
        EXPECT_TRUE(ReadPmxFile((MmdDir() / name).string(), model, &error)) << name << ": " << error;
        EXPECT_FALSE(model.bones.empty()) << name;
    }
}

TEST(PmxReader, IkFixtureMatchesItsJsonDump) {
    PmxModel model;
    ASSERT_TRUE(ReadPmxFile((MmdDir() / "ik-fixtures/ik_multi_axis_limit.pmx").string(), model));
    std::ifstream file(MmdDir() / "ik-fixtures/ik_multi_axis_limit.pmx.json");
    std::stringstream json;
    json << file.rdbuf();
    const std::string text = json.str();

    EXPECT_EQ(model.name, "ik_multi_axis_limit_fixture");
    EXPECT_TRUE(model.utf8);
    // Asserted rather than expected, because the loop below indexes the vertices by this count.
    ASSERT_EQ(model.vertices.size(), 3u);
    // The dump lists coordinates flat, three to a vertex: number 7 is vertex 2, axis 1.
    const auto positions = JsonNumbers(text, "positions");
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_FLOAT_EQ(model.vertices[i / 3].position[i % 3], positions[i]);
    EXPECT_EQ(model.indices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_TRUE(model.materials[0].flags & kPmxDoubleSided);
    EXPECT_EQ(model.materials[0].indexCount, 3);

    ASSERT_EQ(model.bones.size(), 3u);
    EXPECT_EQ(model.bones[0].name, "link_root");
    EXPECT_EQ(model.bones[1].parent, 0);
    EXPECT_EQ(model.bones[0].tailBone, 1);
    const PmxBone& ik = model.bones[2];
    EXPECT_EQ(ik.name, "ik_controller");
    EXPECT_TRUE(ik.Has(kPmxBoneIk) && ik.Has(kPmxBoneTranslatable));
    // The search starts at the bone's name, so a "position" key earlier in the dump is passed
    // over.
    const auto position = JsonNumbers(text, "position", text.find("\"ik_controller\""));
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ik.position[i], position[i]);
    EXPECT_EQ(ik.ikTarget, 1);
    EXPECT_EQ(ik.ikLoops, 1);
    ASSERT_EQ(ik.ikLinks.size(), 1u);
    EXPECT_EQ(ik.ikLinks[0].bone, 0);
    EXPECT_TRUE(ik.ikLinks[0].hasLimit);
    // With no starting point given, these are the first "lower" and "upper" arrays in the dump,
    // compared with the limits of the only link.
    const auto lower = JsonNumbers(text, "lower"), upper = JsonNumbers(text, "upper");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(ik.ikLinks[0].lower[i], lower[i]);
        EXPECT_FLOAT_EQ(ik.ikLinks[0].upper[i], upper[i]);
    }
    ASSERT_EQ(model.displayFrames.size(), 1u);
    EXPECT_TRUE(model.displayFrames[0].special);
    EXPECT_EQ(model.displayFrames[0].elements.size(), 3u);
}

TEST(PmxReader, AppendFixtureNamesItsSourcesAndRatios) {
    PmxModel model;
    ASSERT_TRUE(ReadPmxFile((MmdDir() / "loader-fixtures/test_append_bone.pmx").string(), model));
    // Counted because the loop skips bones without an append flag: with none flagged, its checks
    // would never run and the test would pass empty.
    int appended = 0;
    for (const PmxBone& bone : model.bones) {
        if (!bone.Has(kPmxBoneAppendRotation) && !bone.Has(kPmxBoneAppendTranslation)) continue;
        ++appended;
        EXPECT_GE(bone.appendParent, 0) << bone.name;
        EXPECT_NE(bone.appendRatio, 0.0f) << bone.name;
    }
    EXPECT_GE(appended, 1);
}

TEST(PmxReader, TextInUtf16IsConvertedToUtf8) {
    PmxModel model;
    ASSERT_TRUE(ReadPmxFile((MmdDir() / "loader-fixtures/test_1bone_cube.pmx").string(), model));
    // The flag tells how the file stores its text, not how the model holds it: it is false here,
    // yet the name below compares equal to a UTF-8 literal.
    EXPECT_FALSE(model.utf8);
    EXPECT_EQ(model.name, "テスト用モデル");
}

// Sizes are asserted before the elements are indexed. A failed assertion leaves only this
// function, which must return void for that, and the calling test goes on. Floats are compared
// exactly, since a write and a read should not change them at all.
void ExpectSameModel(const PmxModel& a, const PmxModel& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.comment, b.comment);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
        EXPECT_EQ(a.vertices[i].bones, b.vertices[i].bones);
        EXPECT_EQ(a.vertices[i].weights, b.vertices[i].weights);
        EXPECT_EQ(a.vertices[i].weightType, b.vertices[i].weightType);
    }
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.textures, b.textures);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (size_t i = 0; i < a.materials.size(); ++i) {
        EXPECT_EQ(a.materials[i].name, b.materials[i].name);
        EXPECT_EQ(a.materials[i].diffuse, b.materials[i].diffuse);
        EXPECT_EQ(a.materials[i].texture, b.materials[i].texture);
        EXPECT_EQ(a.materials[i].toon, b.materials[i].toon);
        EXPECT_EQ(a.materials[i].indexCount, b.materials[i].indexCount);
    }
    ASSERT_EQ(a.bones.size(), b.bones.size());
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const PmxBone &x = a.bones[i], &y = b.bones[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.position, y.position);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.layer, y.layer);
        EXPECT_EQ(x.flags, y.flags);
        EXPECT_EQ(x.appendParent, y.appendParent);
        EXPECT_EQ(x.appendRatio, y.appendRatio);
        EXPECT_EQ(x.fixedAxis, y.fixedAxis);
        EXPECT_EQ(x.ikTarget, y.ikTarget);
        ASSERT_EQ(x.ikLinks.size(), y.ikLinks.size());
        for (size_t k = 0; k < x.ikLinks.size(); ++k) {
            EXPECT_EQ(x.ikLinks[k].bone, y.ikLinks[k].bone);
            EXPECT_EQ(x.ikLinks[k].lower, y.ikLinks[k].lower);
            EXPECT_EQ(x.ikLinks[k].upper, y.ikLinks[k].upper);
        }
    }
    ASSERT_EQ(a.morphs.size(), b.morphs.size());
    for (size_t i = 0; i < a.morphs.size(); ++i) {
        EXPECT_EQ(a.morphs[i].name, b.morphs[i].name);
        EXPECT_EQ(a.morphs[i].type, b.morphs[i].type);
        // Only the numbers of offsets are compared, so a caller that cares about their contents
        // has to check them itself.
        EXPECT_EQ(a.morphs[i].vertexOffsets.size(), b.morphs[i].vertexOffsets.size());
        EXPECT_EQ(a.morphs[i].groupOffsets.size(), b.morphs[i].groupOffsets.size());
        EXPECT_EQ(a.morphs[i].materialOffsets.size(), b.morphs[i].materialOffsets.size());
    }
    // These three sections are also compared by count alone.
    EXPECT_EQ(a.displayFrames.size(), b.displayFrames.size());
    EXPECT_EQ(a.rigidBodies.size(), b.rigidBodies.size());
    EXPECT_EQ(a.joints.size(), b.joints.size());
}

TEST(PmxReader, FixturesSurviveAWriteAndRead) {
    for (const char* name : kFixtures) {
        // ExpectSameModel does not know which fixture it is given; the trace adds the name to its
        // failures.
        SCOPED_TRACE(name);
        PmxModel first, second;
        ASSERT_TRUE(ReadPmxFile((MmdDir() / name).string(), first));
        const auto bytes = WritePmx(first);
        std::string error;
        ASSERT_TRUE(ReadPmx(bytes.data(), bytes.size(), second, &error)) << error;
        // The comparison is between two models, not two byte strings, so the writer may lay a file
        // out differently from the fixture.
        ExpectSameModel(second, first);
    }
}

// Every section kind and the wide index sizes, from a model built in code.
TEST(PmxReader, ABuiltModelWithEverySectionRoundTrips) {
    PmxModel model = MakeLegModel();
    model.comment = "コメント";
    model.textures = {"tex\\body.png", "toon01.bmp"};
    model.materials[0].texture = 0;
    model.materials[0].toon = 1;
    for (int i = 0; i < 300; ++i) { // past 255 vertices: two-byte vertex indices
        PmxVertex v;
        v.weightType = i % 2 ? PmxWeightType::Bdef4 : PmxWeightType::Sdef;
        // Odd vertices use three bones and even ones two, with -1 in the unused slots. The weights
        // below match: 0.25 + 0.25 + 0.5 and 0.75 + 0.25 both make 1.
        v.bones = {0, 1, i % 2 ? 2 : -1, -1};
        v.weights =
            i % 2 ? std::array<float, 4>{0.25f, 0.25f, 0.5f, 0} : std::array<float, 4>{0.75f, 0.25f, 0, 0};
        model.vertices.push_back(v);
    }
    model.indices.insert(model.indices.end(), {0, 299, 150});
    // Keeps the material's share in step with the three indices just added.
    model.materials[0].indexCount += 3;
    PmxMorph vertexMorph;
    vertexMorph.name = "あ";
    vertexMorph.vertexOffsets = {{299, {0, 1, 0}}};
    PmxMorph group;
    group.name = "group";
    group.type = PmxMorphType::Group;
    // Refers to morph 0, so the vertex morph has to stay first in the list below.
    group.groupOffsets = {{0, 0.5f}};
    PmxMorph material;
    material.name = "material";
    material.type = PmxMorphType::Material;
    material.materialOffsets.push_back({});
    PmxMorph bone;
    bone.name = "bone";
    bone.type = PmxMorphType::Bone;
    bone.boneOffsets = {{1, {0, 1, 0}, {0, 0, 0, 1}}};
    // The order matters: the group points at the first entry, and the last checks look up the
    // group at 1 and the bone morph at 3.
    model.morphs = {vertexMorph, group, material, bone};
    model.displayFrames.push_back({"Root", "Root", true, {{false, 0}, {true, 1}}});
    PmxRigidBody body;
    body.name = "body";
    body.bone = 0;
    // Two bodies, so that both ends of the joint below refer to one that exists.
    model.rigidBodies = {body, body};
    PmxJoint joint;
    joint.bodyA = 0;
    joint.bodyB = 1;
    model.joints.push_back(joint);

    const auto bytes = WritePmx(model);
    PmxModel read;
    std::string error;
    ASSERT_TRUE(ReadPmx(bytes.data(), bytes.size(), read, &error)) << error;
    ExpectSameModel(read, model);
    EXPECT_EQ(read.vertices[3].sdefC, model.vertices[3].sdefC);
    // Looks at offset contents, which ExpectSameModel leaves unchecked.
    EXPECT_EQ(read.morphs[1].groupOffsets[0].morph, 0);
    EXPECT_FLOAT_EQ(read.morphs[3].boneOffsets[0].translation[1], 1.0f);
}

TEST(PmxReader, EveryPrefixOfAFixtureFailsCleanly) {
    for (const char* name :
         {"loader-fixtures/test_given_bone_comprehensive.pmx", "ik-fixtures/ik_multi_axis_limit.pmx"}) {
        const auto bytes = ReadBytes(MmdDir() / name);
        // Stops one byte short of the whole file, so each length tried is a real cut, in the
        // middle of fields as well as between them. Length 0 is included, where the data pointer
        // may be null.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A copy of exactly `length` bytes, so reading one byte too far shows under ASan.
            const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            PmxModel model;
            std::string error;
            EXPECT_FALSE(ReadPmx(prefix.data(), prefix.size(), model, &error))
                << name << " cut at " << length;
            EXPECT_FALSE(error.empty());
            // A refused file must not leave half-read bones or vertices in the model.
            EXPECT_TRUE(model.bones.empty() && model.vertices.empty());
        }
    }
}

// Corruptions of one field of a small written model, each of which must be refused.
TEST(PmxReader, RefusesBadFields) {
    const PmxModel model = MakeLegModel();
    const auto good = WritePmx(model);
    PmxModel read;
    // Proves the unpatched bytes are readable, so each refusal below comes from its patch.
    ASSERT_TRUE(ReadPmx(good.data(), good.size(), read));
    // Header (4 + 4 + 1 + 8) and four empty UTF-16 texts ("leg" is 6 bytes): the vertex count follows.
    const size_t vertexCount = 17 + 4 + 6 + 12;
    // One vertex: 32 bytes of position, normal and uv, then the weight type and its bone index.
    const size_t firstWeightType = vertexCount + 4 + 32;
    // The offsets come to 39 for the vertex count, 75 for the weight type and 76 for the bone.
    // They hold only while the model is named "leg", its other texts are empty and its vertices
    // carry no extra uv.
    const size_t firstWeightBone = firstWeightType + 1;
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Values are little-endian: the version bytes make the float 12.0, and the two vertex counts
    // are -1 and 2147483647. The eight setting bytes start at offset 9, hence 9, 10 and 11 for
    // encoding, extra uv count and an index size.
    const Case cases[] = {
        {"magic", 0, {'P', 'M', 'D', ' '}},
        {"version", 4, {0, 0, 0x40, 0x41}},
        {"encoding", 9, {7}},
        {"index size", 11, {3}},
        {"extra uv count", 10, {9}},
        {"negative vertex count", vertexCount, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge vertex count", vertexCount, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"weight type", firstWeightType, {9}},
        {"vertex bone out of range", firstWeightBone, {100}},
    };
    for (const Case& c : cases) {
        auto bad = good;
        // Overwrites in place, so the length and every later field stay as they were.
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.offset);
        EXPECT_FALSE(ReadPmx(bad.data(), bad.size(), read)) << c.what;
    }
}

TEST(PmxReader, RefusesNanWeightsAndOutOfRangeFaces) {
    PmxModel nanWeight = MakeLegModel();
    // Bdef2 stores a weight in the file, while a vertex with a single bone stores only the bone's
    // index and could not carry the NaN.
    nanWeight.vertices[0].weightType = PmxWeightType::Bdef2;
    nanWeight.vertices[0].bones = {0, 1, -1, -1};
    // Comparisons with NaN are false, so a check written only as "below 0 or above 1" would let it
    // through.
    nanWeight.vertices[0].weights[0] = std::nanf("");
    PmxModel badFace = MakeLegModel();
    badFace.indices[1] = 200;
    PmxModel badParent = MakeLegModel();
    badParent.bones[1].parent = 9;
    PmxModel badIkLink = MakeLegModel();
    badIkLink.bones[3].ikLinks[0].bone = 50;
    for (const PmxModel* model : {&nanWeight, &badFace, &badParent, &badIkLink}) {
        // Relies on WritePmx writing bad values as they are, which spares this test from computing
        // byte offsets.
        const auto bytes = WritePmx(*model);
        PmxModel read;
        std::string error;
        EXPECT_FALSE(ReadPmx(bytes.data(), bytes.size(), read, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kit::core
