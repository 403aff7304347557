// The generated models: Oru and the CEO load through the kit's model library, Oru's motions have
// their designed lengths, her downed loop is seamless, the game's hit point lies on her torso, the
// CEO stands 4 to 5 units tall at the game's scale, no triangle stretches across the figure, and
// the thin parts (goggles, lenses) are whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/Models.h"
#include "core/PmxReader.h"
#include "kit.h"

namespace {

// Used in two ways below: the fixture tests load these files through the running kit, while the
// plain mesh tests parse them with ReadPmxFile and need no kit at all.
const std::string kOruPath = std::string(ZENTROVA_DATA_DIR) + "/Oru/Oru.pmx";
const std::string kCeoPath = std::string(ZENTROVA_DATA_DIR) + "/ceo/3D_President.pmx";

// Starts the kit once for the whole suite, on the headless backend, and ends it after the last
// test. Since that kit is shared, each test loads its own model and deletes it at the end, so no
// pose, scale or attached motion carries over into the next.
class GeneratedModels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit::Config config;
        config.backend = kit::BackendKind::Headless;
        ASSERT_EQ(kit::Init(config), 0);
    }
    static void TearDownTestSuite() { kit::End(); }

    // Skinned vertices of the model in world space, as the game would draw them now.
    static std::vector<kit::Vec3> WorldVertices(int model) {
        // Reads the state the model has at this call, so rotation, scale and animation time must
        // be set first; to compare two poses, call once after each change.
        const kit::core::ModelDrawData* draw = kit::core::Models().PrepareDraw(model);
        std::vector<kit::Vec3> out;
        // With nothing to draw the result is empty rather than an error, so each caller needs a
        // check that an empty list cannot pass.
        if (!draw || !draw->vertices) return out;
        for (const kit::core::ModelVertex& v : *draw->vertices)
            out.push_back(kit::TransformVector(v.position, draw->world));
        return out;
    }
};

TEST_F(GeneratedModels, EveryMotionAttachesWithItsDesignedLength) {
    int oru = kit::LoadModel(kOruPath);
    ASSERT_GE(oru, 0);
    struct Case {
        int motion;
        float frames;
    };
    // Motion index and length in frames; the indices run from 0 to 10 without a gap.
    const Case cases[] = {{0, 10}, {1, 8},  {2, 16}, {3, 12}, {4, 12}, {5, 12},
                          {6, 12}, {7, 12}, {8, 14}, {9, 60}, {10, 60}};
    for (const Case& c : cases) {
        int attach = kit::AttachAnim(oru, c.motion);
        ASSERT_GE(attach, 0) << "motion " << c.motion;
        EXPECT_FLOAT_EQ(kit::AnimTotalTime(oru, attach), c.frames) << "motion " << c.motion;
        // Detached before the next motion goes on, so each length is read with a single motion
        // attached.
        kit::DetachAnim(oru, attach);
    }
    // One past the last index must be refused, which pins the motion count at exactly eleven.
    EXPECT_LT(kit::AttachAnim(oru, 11), 0);
    kit::DeleteModel(oru);
}

TEST_F(GeneratedModels, DownedLoopFramesMatch) {
    int oru = kit::LoadModel(kOruPath);
    ASSERT_GE(oru, 0);
    int attach = kit::AttachAnim(oru, 9);
    ASSERT_GE(attach, 0);
    // The loop is taken as frames 10 to 30 of the 60-frame motion: 10 and 30 must show the same
    // pose, and 20, halfway, a different one.
    kit::SetAnimTime(oru, attach, 10);
    std::vector<kit::Vec3> atStart = WorldVertices(oru);
    kit::SetAnimTime(oru, attach, 20);
    std::vector<kit::Vec3> middle = WorldVertices(oru);
    kit::SetAnimTime(oru, attach, 30);
    std::vector<kit::Vec3> atEnd = WorldVertices(oru);
    ASSERT_EQ(atStart.size(), atEnd.size());
    float seam = 0, swing = 0;
    for (size_t i = 0; i < atStart.size(); ++i) {
        // The seam is the worst vertex's summed x, y and z difference, so a single stray vertex
        // fails the test; an average would hide it.
        seam = std::max(seam, std::fabs(atStart[i].x - atEnd[i].x) + std::fabs(atStart[i].y - atEnd[i].y) +
                                  std::fabs(atStart[i].z - atEnd[i].z));
        // Guards against a false pass: a frozen or empty model has a perfect seam of 0, but its
        // swing is 0 too and fails the 0.05 minimum.
        swing = std::max(swing, std::fabs(atStart[i].y - middle[i].y));
    }
    EXPECT_LT(seam, 1e-3f);
    EXPECT_GT(swing, 0.05f) << "the loop should move, not stand still";
    kit::DeleteModel(oru);
}

TEST_F(GeneratedModels, HitPointLiesOnHerTorsoAsTheGameTurnsHer) {
    // The file is parsed separately from the loaded model because the bone weights are taken from
    // here, while the posed positions come from WorldVertices.
    kit::core::PmxModel file;
    ASSERT_TRUE(kit::core::ReadPmxFile(kOruPath, file));
    std::vector<int> torsoBones;
    for (size_t i = 0; i < file.bones.size(); ++i)
        if (file.bones[i].name == "上半身" || file.bones[i].name == "上半身2")
            torsoBones.push_back(static_cast<int>(i));
    // Both torso bones must be found by their exact names; a renamed bone stops the test here
    // instead of quietly shrinking the measured torso.
    ASSERT_EQ(torsoBones.size(), 2u);

    int oru = kit::LoadModel(kOruPath);
    ASSERT_GE(oru, 0);
    // Radians: -20 degrees about x, -60 about y and 20 about z.
    kit::SetModelRotation(oru, {-0.34906587f, -1.0471976f, 0.34906587f});
    for (int motion : {0, 1, 3, 5}) {
        int attach = kit::AttachAnim(oru, motion);
        kit::SetAnimTime(oru, attach, 0);
        std::vector<kit::Vec3> world = WorldVertices(oru);
        // The loop below pairs world[i] with file.vertices[i], which needs one drawn vertex for
        // each vertex in the file.
        ASSERT_EQ(world.size(), file.vertices.size());
        // The bounds start inside out so the first torso vertex sets them. If no vertex qualifies,
        // lo.x stays at 1e9 and the check against 2 fails.
        kit::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < world.size(); ++i) {
            const kit::core::PmxVertex& v = file.vertices[i];
            // A vertex counts as torso only when its first bone is a torso bone carrying at least
            // half the weight, which keeps blended shoulder or hip vertices from widening the box.
            if (std::find(torsoBones.begin(), torsoBones.end(), v.bones[0]) == torsoBones.end() ||
                v.weights[0] < 0.5f)
                continue;
            lo = {std::min(lo.x, world[i].x), std::min(lo.y, world[i].y), std::min(lo.z, world[i].z)};
            hi = {std::max(hi.x, world[i].x), std::max(hi.y, world[i].y), std::max(hi.z, world[i].z)};
        }
        // The game puts her hit point at (2, 15, 0) from her position; on screen only x and y matter.
        EXPECT_LT(lo.x, 2.0f) << "motion " << motion;
        EXPECT_GT(hi.x, 2.0f) << "motion " << motion;
        EXPECT_LT(lo.y, 15.0f) << "motion " << motion;
        EXPECT_GT(hi.y, 15.0f) << "motion " << motion;
        kit::DetachAnim(oru, attach);
    }
    kit::DeleteModel(oru);
}

TEST_F(GeneratedModels, OruIsAboutTwentyUnitsTallWithinTheVertexBudget) {
    int oru = kit::LoadModel(kOruPath);
    ASSERT_GE(oru, 0);
    std::vector<kit::Vec3> world = WorldVertices(oru);
    EXPECT_GE(world.size(), 3000u);
    EXPECT_LE(world.size(), 15000u);
    float low = 1e9f, high = -1e9f;
    for (const kit::Vec3& v : world) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    EXPECT_NEAR(low, 0.0f, 0.3f) << "her origin is at her feet";
    EXPECT_GT(high, 19.0f);
    EXPECT_LT(high, 23.0f);
    kit::DeleteModel(oru);
}

TEST_F(GeneratedModels, CompanionStandsFourToFiveUnitsAtGameScale) {
    int ceo = kit::LoadModel(kCeoPath);
    ASSERT_GE(ceo, 0);
    // At 0.05 the allowed 4 to 5 units mean a model 80 to 100 units tall in its own file.
    kit::SetModelScale(ceo, {0.05f, 0.05f, 0.05f});
    std::vector<kit::Vec3> world = WorldVertices(ceo);
    ASSERT_FALSE(world.empty());
    float low = 1e9f, high = -1e9f;
    for (const kit::Vec3& v : world) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    EXPECT_NEAR(low, 0.0f, 0.1f);
    EXPECT_GE(high - low, 4.0f);
    EXPECT_LE(high - low, 5.0f);
    kit::DeleteModel(ceo);
}

// The triangles of one material, as corner indices, in the file's order.
std::vector<std::array<uint32_t, 3>> TrianglesOf(const kit::core::PmxModel& file,
                                                 const std::string& material) {
    std::vector<std::array<uint32_t, 3>> out;
    // Materials own consecutive runs of the index list, so a run starts at the sum of the counts
    // before it. With counts 6 and 9, the second starts at 6 and yields triangles at 6, 9 and 12.
    size_t first = 0;
    for (const kit::core::PmxMaterial& m : file.materials) {
        if (m.englishName == material)
            for (size_t i = first; i + 2 < first + static_cast<size_t>(m.indexCount); i += 3)
                out.push_back({file.indices[i], file.indices[i + 1], file.indices[i + 2]});
        // Advanced for materials that do not match as well, or every later run would start too
        // early.
        first += static_cast<size_t>(m.indexCount);
    }
    return out;
}

float Distance(const kit::core::PmxVec3& a, const kit::core::PmxVec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// PiecesOf starts each piece as closed and clears the flag at the first edge that breaks the rule,
// whether used once (a hole) or three times or more.
struct Piece {
    size_t triangles = 0;
    bool closed = true; // every edge is shared by exactly two of its triangles
};

// The connected pieces a material's triangles make.
std::vector<Piece> PiecesOf(const kit::core::PmxModel& file, const std::string& material) {
    const auto triangles = TrianglesOf(file, material);
    // A union-find forest over vertex indices: a vertex that is its own parent is a root, and two
    // vertices are connected when their roots match. Corners join by index alone, so two vertices
    // at the same position stay separate.
    std::vector<uint32_t> parent(file.vertices.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&parent](uint32_t v) {
        // Each step also points v at its grandparent, which keeps later walks short.
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    // All joining must finish before anything is counted, since a root may still change here.
    // Triangles (0,1,2) and (2,1,3) end with root 0 for all four vertices: one piece of two
    // triangles, open because only edge 1-2 is used twice.
    for (const auto& t : triangles) {
        parent[root(t[1])] = root(t[0]);
        parent[root(t[2])] = root(t[0]);
    }
    std::map<uint32_t, Piece> pieces;
    // Keyed with the smaller index first, so neighbours that run along an edge in opposite
    // directions add to the same count.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (const auto& t : triangles) {
        ++pieces[root(t[0])].triangles;
        for (int k = 0; k < 3; ++k)
            ++edges[std::minmax(t[k], t[(k + 1) % 3])];
    }
    for (const auto& [edge, uses] : edges)
        if (uses != 2) pieces[root(edge.first)].closed = false;
    std::vector<Piece> out;
    for (const auto& [id, piece] : pieces)
        out.push_back(piece);
    return out;
}

TEST(GeneratedModelMeshes, NoTriangleStretchesAcrossTheFigure) {
    // Meshed on a grid of 0.4 units for her and 4 for him: a vertex pulled onto another part of
    // the figure makes a triangle several cells long, a dark sheet across a gap.
    struct Case {
        std::string path;
        float longestEdge;
    };
    // Both limits are two and a half grid cells: 2.5 x 0.4 = 1.0 for her and 2.5 x 4 = 10 for him.
    for (const Case& c : {Case{kOruPath, 1.0f}, Case{kCeoPath, 10.0f}}) {
        SCOPED_TRACE(c.path);
        kit::core::PmxModel file;
        ASSERT_TRUE(kit::core::ReadPmxFile(c.path, file));
        float longest = 0;
        for (size_t i = 0; i + 2 < file.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                longest = std::max(longest, Distance(file.vertices[file.indices[i + k]].position,
                                                     file.vertices[file.indices[i + (k + 1) % 3]].position));
        EXPECT_LE(longest, c.longestEdge);
    }
}

TEST(GeneratedModelMeshes, NothingJoinsOrusBootsBelowTheKnees) {
    kit::core::PmxModel file;
    ASSERT_TRUE(kit::core::ReadPmxFile(kOruPath, file));
    // Collects the leg, knee and ankle bones of one side; the prefix is the Japanese for left or
    // right.
    auto side = [&file](const std::string& prefix) {
        std::vector<int32_t> bones;
        for (size_t i = 0; i < file.bones.size(); ++i)
            for (const char* part : {"足", "ひざ", "足首"})
                if (file.bones[i].name == prefix + part) bones.push_back(static_cast<int32_t>(i));
        return bones;
    };
    const std::vector<int32_t> left = side("左"), right = side("右");
    // Without all three bones on each side the count below could be zero merely because nothing
    // was matched.
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(right.size(), 3u);
    // Any weight above zero in any of the four slots counts, so even a slight pull from the other
    // leg is noticed.
    auto follows = [&file](uint32_t vertex, const std::vector<int32_t>& bones) {
        const kit::core::PmxVertex& v = file.vertices[vertex];
        for (int k = 0; k < 4; ++k)
            if (v.weights[k] > 0 && std::find(bones.begin(), bones.end(), v.bones[k]) != bones.end())
                return true;
        return false;
    };
    int joining = 0;
    for (size_t i = 0; i + 2 < file.indices.size(); i += 3) {
        // All three corners must be low, but the two legs may be followed by different corners or
        // by the same one.
        bool low = true, onLeft = false, onRight = false;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = file.indices[i + k];
            low = low && file.vertices[v].position[1] < 5.0f; // her knees are at 5.7
            onLeft = onLeft || follows(v, left);
            onRight = onRight || follows(v, right);
        }
        joining += low && onLeft && onRight ? 1 : 0;
    }
    EXPECT_EQ(joining, 0) << "triangles below the knees that follow both legs stretch between them";
}

TEST(GeneratedModelMeshes, ThinPartsAreWholeClosedPieces) {
    // Grid meshing breaks parts thinner than its cells into shards with holes; each of these is
    // made whole: her goggles' strap and two eyepiece rims, his two lenses and their gleams.
    struct Case {
        std::string path, material;
        size_t pieces;
    };
    // The count must match exactly: shards raise it, and parts fused together lower it.
    const Case cases[] = {{kOruPath, "goggles", 3}, {kCeoPath, "lens", 2}, {kCeoPath, "gleam", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        kit::core::PmxModel file;
        ASSERT_TRUE(kit::core::ReadPmxFile(c.path, file));
        const std::vector<Piece> pieces = PiecesOf(file, c.material);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (const Piece& piece : pieces) {
            EXPECT_TRUE(piece.closed);
            EXPECT_GE(piece.triangles, 24u) << "a smooth piece, not a fragment";
        }
    }
}

} // namespace
