// Conversion of a generated model into PMX data.
#include "PmxExport.h"

#include <algorithm>

namespace models {

namespace {

using namespace kit::core;

// Copies a model sheet into PMX structures, keeping vertex and bone order so that the indices in
// triangles, weights, parents and IK links stay valid without remapping. Convert drives the work:
// vertices first, then triangles sorted by material, then the materials with their index counts,
// and last bones and display frames. The model's texture list grows along the way, as TextureIndex
// adds a file the first time it is asked for.
PmxVec3 Arr(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Materials naming the same file share one entry. An empty name gives -1, the PMX value for no
// texture, and adds nothing.
int32_t TextureIndex(PmxModel& model, const std::string& file) {
    if (file.empty()) return -1;
    auto found = std::find(model.textures.begin(), model.textures.end(), file);
    if (found != model.textures.end()) return static_cast<int32_t>(found - model.textures.begin());
    model.textures.push_back(file);
    return static_cast<int32_t>(model.textures.size()) - 1;
}

PmxVertex ConvertVertex(const MeshVertex& v) {
    PmxVertex out;
    out.position = Arr(v.position);
    out.normal = Arr(v.normal);
    out.uv = {v.u, v.v};
    out.edgeScale = v.edge;
    int used = 0;
    for (float w : v.weights)
        used += w > 0 ? 1 : 0;
    // The first two cases read fixed slots, so the weights in use must stand first. A vertex with
    // no positive weight follows bones[0] fully.
    if (used <= 1) {
        out.weightType = PmxWeightType::Bdef1;
        out.bones = {v.bones[0], -1, -1, -1};
        out.weights = {1, 0, 0, 0};
    } else if (used == 2) {
        out.weightType = PmxWeightType::Bdef2;
        out.bones = {v.bones[0], v.bones[1], -1, -1};
        // Bdef2 stores one weight and implies the other, so the second is derived: 0.7 leaves 0.3.
        // The incoming pair should therefore add up to 1.
        out.weights = {v.weights[0], 1 - v.weights[0], 0, 0};
    } else {
        // Three or four weights are copied without rescaling; an unused slot gets bone -1.
        out.weightType = PmxWeightType::Bdef4;
        for (size_t i = 0; i < 4; ++i) {
            out.bones[i] = v.weights[i] > 0 ? v.bones[i] : -1;
            out.weights[i] = v.weights[i];
        }
    }
    return out;
}

PmxMaterial ConvertMaterial(PmxModel& model, const MaterialStyle& style, int32_t toon, int triangles) {
    PmxMaterial m;
    m.name = style.name;
    m.englishName = style.englishName;
    // Lit, diffuse and ambient add up to the style's colour, so white stays white and is not
    // clipped flat; the toon ramp then darkens only the turned-away side. A small, tight
    // highlight keeps the look flat like a drawing.
    constexpr float kLight = 0.7f;
    // Without glow this is 0.3, which fills 0.7 up to the full colour. A glow of 0.2 makes it 0.5,
    // so the lit sum reaches 1.2 times the colour.
    const float ambient = 1 - kLight + style.glow;
    m.diffuse = {style.red * kLight, style.green * kLight, style.blue * kLight, style.alpha};
    m.ambient = {style.red * ambient, style.green * ambient, style.blue * ambient};
    m.specular = {style.shine * 0.25f, style.shine * 0.25f, style.shine * 0.25f};
    m.specularPower = 40;
    m.flags = kPmxGroundShadow | kPmxSelfShadow | kPmxSelfShadowMap;
    if (style.edgeSize > 0) m.flags |= kPmxDrawEdge;
    m.edgeColor = {style.edgeRed, style.edgeGreen, style.edgeBlue, 1};
    m.edgeSize = style.edgeSize;
    m.texture = TextureIndex(model, style.texture);
    m.toon = toon;
    // PMX materials hold no start position: each takes the next indexCount entries of the index
    // list, three per triangle.
    m.indexCount = triangles * 3;
    return m;
}

PmxBone ConvertBone(const Skeleton& skeleton, int index) {
    const Bone& b = skeleton[index];
    PmxBone out;
    out.name = b.name;
    out.englishName = b.englishName;
    out.position = Arr(b.position);
    out.parent = b.parent;
    out.flags = kPmxBoneRotatable | kPmxBoneVisible | kPmxBoneEnabled;
    if (b.movable) out.flags |= kPmxBoneTranslatable;
    // The tail is stored relative to the bone, not as a point in the model.
    out.tailOffset = Arr(b.tail - b.position);
    // A negative target marks a bone without IK, which leaves the IK fields at their defaults.
    if (b.ikTarget >= 0) {
        out.flags |= kPmxBoneIk;
        out.ikTarget = b.ikTarget;
        out.ikLoops = b.ikLoops;
        out.ikLimitAngle = b.ikLimitRadians;
        // Link limits come in degrees and PMX wants radians, so 90 becomes about 1.571. The step
        // limit above is in radians already.
        constexpr float kRad = 3.14159265f / 180.0f;
        for (const IkLink& link : b.ikLinks)
            out.ikLinks.push_back(
                {link.bone, link.limited, Arr(link.lowDegrees * kRad), Arr(link.highDegrees * kRad)});
    }
    return out;
}

} // namespace

// The sheet comes by value, so sorting its mesh leaves the caller's model alone.
PmxModel PmxExport::Convert(ModelSheet sheet, const std::string& toonTexture) {
    PmxModel model;
    model.name = sheet.name;
    model.englishName = sheet.englishName;
    model.comment = sheet.comment;
    model.englishComment = sheet.comment;
    for (const MeshVertex& v : sheet.mesh.vertices)
        model.vertices.push_back(ConvertVertex(v));

    // Has to run before the indices are copied, since the counts describe the sorted order. Counts
    // of 2 and 3 give the first material indices 0 to 5 and the second 6 to 14.
    std::vector<int> counts = sheet.mesh.SortByMaterial(static_cast<int>(sheet.materials.size()));
    for (const MeshTriangle& t : sheet.mesh.triangles)
        model.indices.insert(model.indices.end(), t.corners.begin(), t.corners.end());
    // Registered before the materials' own pictures, so a non-empty toon file gets index 0.
    int32_t toon = TextureIndex(model, toonTexture);
    for (size_t i = 0; i < sheet.materials.size(); ++i)
        model.materials.push_back(ConvertMaterial(model, sheet.materials[i], toon, counts[i]));

    for (int i = 0; i < sheet.skeleton.Count(); ++i)
        model.bones.push_back(ConvertBone(sheet.skeleton, i));

    // Bone 0 goes in the root frame, which is why the body loop starts at 1. The root and
    // expression frames are PMX's special ones; the latter stays empty here.
    PmxDisplayFrame root{"Root", "Root", true, {{false, 0}}};
    PmxDisplayFrame expressions{"表情", "Exp", true, {}};
    PmxDisplayFrame body{"体", "Body", false, {}};
    for (int i = 1; i < sheet.skeleton.Count(); ++i)
        body.elements.push_back({false, i});
    model.displayFrames = {root, expressions, body};
    return model;
}

} // namespace models
