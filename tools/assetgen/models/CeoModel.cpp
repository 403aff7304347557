// The CEO's sculpture and materials; one bone carries the whole figure.
#include "CeoModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "PartMesh.h"
#include "SdfFigure.h"
#include "SkinBinder.h"
#include "SurfaceNets.h"

namespace models {

namespace {

enum CeoMaterial {
    kSkin,
    kSuit,
    kShirt,
    kTie,
    kBlack,
    kGrey,
    kCheek,
    kMoustache,
    kGold,
    // Glass comes last: what shows through it must be drawn before it.
    kGlass,
    kGleam,
    kMaterialCount
};

SdfFigure Sculpt() {
    SdfFigure f;
    auto Q = Quaternion::FromEulerDegrees;
    // Head: big and round, with ears, a nose and cheeks.
    f.Add(SdfShape::Ellipsoid({0, 60, 0}, {25, 24, 23})).Material(kSkin);
    f.Add(SdfShape::Ellipsoid({0, 52, -6}, {20, 14, 16})).Material(kSkin).Blend(8);
    f.Add(SdfShape::Sphere({0, 56.5f, -23.5f}, 4.2f)).Material(kCheek).Blend(2);
    for (float x : {1.0f, -1.0f}) {
        f.Add(SdfShape::Ellipsoid({x * 24.5f, 58, 1}, {3.5f, 6, 4.5f})).Material(kSkin).Blend(2);
        // Grey hair around the sides and back; the top is bald and shiny.
        f.Add(SdfShape::Ellipsoid({x * 19, 62, 9}, {7, 9, 13}, Q(0, x * 20, 0))).Material(kGrey).Blend(3);
        // Blush on the cheeks.
        f.Add(SdfShape::Sphere({x * 13, 53.5f, -18}, 3.5f)).Material(kCheek).As(SdfOperation::Paint);
    }
    f.Add(SdfShape::Ellipsoid({0, 46.5f, -19}, {3.5f, 1.4f, 1.5f})).Material(kTie).As(SdfOperation::Paint);
    // Body: a round little suit with a white shirt front and a red tie.
    f.Add(SdfShape::Ellipsoid({0, 25, 0}, {15, 15, 12})).Material(kSuit).Blend(0);
    f.Add(SdfShape::Limb({0, 34, 0}, {0, 40, 0}, 9, 7)).Material(kShirt).Blend(4);
    f.Add(SdfShape::Ellipsoid({0, 31, -8.5f}, {5.5f, 8, 4})).Material(kShirt).Blend(2);
    f.Add(SdfShape::Box({0, 27.5f, -12.6f}, {1.8f, 6.5f, 0.7f}, 0.6f, Q(-20, 0, 0))).Material(kTie);
    f.Add(SdfShape::Sphere({0, 35, -10}, 2.2f)).Material(kTie);
    f.Add(SdfShape::Sphere({8, 32, -9.5f}, 1.3f)).Material(kGold);
    f.Add(SdfShape::Sphere({0, 17, -13.5f}, 1.2f)).Material(kBlack);
    f.Add(SdfShape::Sphere({0, 21.5f, -14}, 1.2f)).Material(kBlack);
    for (float x : {1.0f, -1.0f}) {
        f.Add(SdfShape::Limb({x * 12, 33, 0}, {x * 19, 19, -2}, 5, 4.2f)).Material(kSuit).Blend(3);
        f.Add(SdfShape::Sphere({x * 19.8f, 16.5f, -2.5f}, 4.2f)).Material(kSkin).Blend(1);
        f.Add(SdfShape::Limb({x * 6.5f, 14, 0}, {x * 6.5f, 4, 0}, 5.5f, 5)).Material(kSuit).Blend(2);
        f.Add(SdfShape::Ellipsoid({x * 6.8f, 2.8f, -2.5f}, {5.2f, 3, 7.5f})).Material(kBlack).Blend(1);
    }
    return f;
}

constexpr Vector3 kHeadCentre{0, 60, 0};
constexpr float kPi = 3.1415927f;

// Moves a point out along `direction` until it stands at least `height` off the figure.
Vector3 ClearOf(const SdfFigure& f, Vector3 p, Vector3 direction, float height) {
    return f.Distance(p) < height ? AtHeight(f, p, direction, height) : p;
}

Vector3 OutOfHead(Vector3 p) {
    return Normalized(p - kHeadCentre);
}

// The curve through b and c that also heads from a and on to d.
Vector3 CatmullRom(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (b * 2 + (c - a) * t + (a * 2 - b * 5 + c * 4 - d) * t2 + (b * 3 - a - c * 3 + d) * t3) * 0.5f;
}

// The part of `v` square to `axis`, made a unit vector: a direction in a lens's plane.
Vector3 InPlane(Vector3 v, Vector3 axis) {
    return Normalized(v - axis * Dot(v, axis));
}

// The face parts too fine for the meshing grid, laid onto the sculpted head: round glasses (rims,
// pale lenses, a bridge and arms back to the ears), the eyes behind them and the eyebrows.
Mesh FaceParts(const SdfFigure& head) {
    constexpr float kLensRadius = 6.2f, kRim = 0.7f;
    const Vector3 forward{0, 0, -1};
    Mesh parts;
    std::vector<Vector3> lensCentres, lensAxes;
    for (float x : {1.0f, -1.0f}) {
        const Vector3 onFace = AtHeight(head, {x * 8.5f, 62.5f, -30}, forward, 0);
        // The lenses face mostly forward, turned a little with the round face.
        const Vector3 axis = Normalized(Normalized(head.Gradient(onFace, 0.5f)) + forward * 1.5f);
        const Quaternion turn = Quaternion::Between({0, 1, 0}, axis);
        // Far enough out that no part of the rim or the lens touches the face.
        float out = Dot(ClearOf(head, onFace, axis, 1.2f) - onFace, axis);
        for (int k = 0; k < 24; ++k) {
            const float angle = 2 * kPi * static_cast<float>(k) / 24;
            const Vector3 rim = onFace + turn.Rotate({std::cos(angle), 0, std::sin(angle)}) * kLensRadius;
            out = std::max(out, Dot(ClearOf(head, rim, axis, kRim + 0.4f) - rim, axis));
        }
        const Vector3 centre = onFace + axis * out;
        lensCentres.push_back(centre);
        lensAxes.push_back(axis);
        parts.Append(PartMesh(kBlack, 0, 0.2f).Ring(centre, axis, kLensRadius, kRim, 24, 6));
        parts.Append(PartMesh(kGlass, 0, 0)
                         .Ellipsoid(centre, {kLensRadius - 0.3f, kLensRadius - 0.3f, 0.45f},
                                    Quaternion::Between({0, 0, 1}, axis), 20, 4));
        // A gleam on the glass, up and to the left as on his pictures.
        std::vector<TubeSection> gleam;
        for (float t : Fractions(4)) {
            const float angle = kPi * (0.58f + 0.3f * t);
            const Vector3 inPlane = InPlane({std::cos(angle), std::sin(angle), 0}, axis);
            const float taper = std::sin(kPi * (0.1f + 0.8f * t));
            gleam.push_back(
                {centre + inPlane * (kLensRadius * 0.72f) + axis * 0.45f, axis, 0.45f * taper, 0.12f});
        }
        parts.Append(PartMesh(kGleam, 0, 0).Tube(gleam, false, 4));
        // Smiling eyes, set into the face behind the glass.
        const Vector3 eye = AtHeight(head, {x * 8.5f, 62, -30}, forward, -0.4f);
        parts.Append(
            PartMesh(kBlack, 0, 0)
                .Ellipsoid(eye, {1.4f, 2.0f, 1.0f}, Quaternion::Between({0, 0, -1}, OutOfHead(eye)), 12, 4));
        // An arm from the rim's outer side back over the head to above the ear.
        const Vector3 hinge = centre + InPlane({x, 0, 0}, axis) * (kLensRadius + kRim * 0.5f);
        const Vector3 ear{x * 23.0f, 64.0f, 3.0f};
        std::vector<TubeSection> arm;
        for (float t : Fractions(7)) {
            const Vector3 along = Lerp(hinge, ear, t);
            const Vector3 p = t == 0 ? along : AtHeight(head, along, OutOfHead(along), 0.7f);
            arm.push_back({p, OutOfHead(p), 0.55f, 0.55f});
        }
        parts.Append(PartMesh(kBlack, 0, 0).Tube(arm, false, 5));
        // Raised, friendly eyebrows over each lens.
        std::vector<TubeSection> brow;
        for (float t : Fractions(6)) {
            const float angle = kPi * (0.28f + 0.44f * t);
            const Vector3 above = centre + Vector3{x * std::cos(angle) * 8.0f, std::sin(angle) * 8.5f, 0};
            const Vector3 p = AtHeight(head, above, OutOfHead(above), 0.3f);
            const float taper = std::sin(kPi * (0.15f + 0.7f * t));
            brow.push_back({p, OutOfHead(p), 1.0f * taper, 0.6f});
        }
        parts.Append(PartMesh(kGrey, 0, 0.6f).Tube(brow, false, 5));
    }
    // The moustache: one sweep under the nose from tip to tip, full in the middle, curling up
    // at the ends.
    const Vector3 shape[] = {{11.6f, 55.2f, 0}, {10.2f, 52.2f, 0},  {6.5f, 50.2f, 0},
                             {2.8f, 50.8f, 0},  {0, 51.6f, 0},      {-2.8f, 50.8f, 0},
                             {-6.5f, 50.2f, 0}, {-10.2f, 52.2f, 0}, {-11.6f, 55.2f, 0}};
    std::vector<TubeSection> moustache;
    for (size_t span = 0; span + 1 < std::size(shape); ++span) {
        for (float t : Fractions(4)) {
            // Each span starts where the one before it ended.
            if (span > 0 && t == 0) continue;
            const Vector3 before = shape[span > 0 ? span - 1 : 0];
            const Vector3 after = shape[std::min(span + 2, std::size(shape) - 1)];
            const Vector3 at = CatmullRom(before, shape[span], shape[span + 1], after, t);
            // 0 in the middle, 1 at either tip.
            const float reach = std::fabs(at.x) / 11.6f;
            const float halfWidth =
                (0.6f + 2.5f * std::cos(kPi * 0.5f * reach)) * (0.8f + 0.2f * std::min(1.0f, reach * 4));
            const float halfThickness = 0.3f + 0.4f * halfWidth;
            const Vector3 p = AtHeight(head, {at.x, at.y, -30}, forward, halfThickness * 0.5f);
            moustache.push_back({p, Normalized(head.Gradient(p, 0.5f)), halfWidth, halfThickness});
        }
    }
    parts.Append(PartMesh(kMoustache, 0, 0.8f).Tube(moustache, false, 6));
    // The bridge, arched a little over the nose.
    const Vector3 innerA = lensCentres[0] + InPlane({-1, 0, 0}, lensAxes[0]) * kLensRadius;
    const Vector3 innerB = lensCentres[1] + InPlane({1, 0, 0}, lensAxes[1]) * kLensRadius;
    std::vector<TubeSection> bridge;
    for (float t : Fractions(5)) {
        const Vector3 p =
            ClearOf(head, Lerp(innerA, innerB, t) + Vector3{0, 0.9f * std::sin(kPi * t), 0}, forward, 0.9f);
        bridge.push_back({p, forward, 0.6f, 0.6f});
    }
    parts.Append(PartMesh(kBlack, 0, 0.6f).Tube(bridge, false, 5));
    return parts;
}

} // namespace

ModelSheet CeoModel::Build() const {
    ModelSheet sheet;
    sheet.name = "社長";
    sheet.englishName = "President";
    sheet.comment = "Oru's companion, built from code by the asset generator.";
    Bone root;
    root.name = "全ての親";
    root.englishName = "master";
    root.tail = {0, 10, 0};
    root.movable = true;
    sheet.skeleton.Add(root);
    Bone centre;
    centre.name = "センター";
    centre.englishName = "center";
    centre.parent = 0;
    centre.position = {0, 30, 0};
    centre.tail = {0, 60, 0};
    centre.movable = true;
    sheet.skeleton.Add(centre);

    const SdfFigure figure = Sculpt();
    sheet.mesh = SurfaceNets(cellSize_).Build(figure);
    sheet.mesh.Append(FaceParts(figure));
    SkinBinder(sheet.skeleton, {{1}}).Bind(sheet.mesh);

    sheet.materials.resize(kMaterialCount);
    sheet.materials[kSkin] = {"肌", "skin", 0.93f, 0.72f, 0.58f, "", 1.0f, 0.35f, 0.2f, 0.15f, 0.5f, 0};
    sheet.materials[kSuit] = {"スーツ", "suit", 0.16f, 0.19f, 0.28f, "", 1.0f, 0.03f, 0.04f, 0.07f, 0.3f, 0};
    sheet.materials[kShirt] = {"シャツ", "shirt", 0.97f, 0.97f, 1.0f, "", 1.0f, 0.1f, 0.12f, 0.2f, 0.1f, 0};
    sheet.materials[kTie] = {"ネクタイ", "tie", 0.86f, 0.12f, 0.14f, "", 1.0f, 0.3f, 0.03f, 0.03f, 0.4f, 0};
    sheet.materials[kBlack] = {"黒", "black", 0.08f, 0.08f, 0.1f, "", 0.8f, 0.0f, 0.0f, 0.0f, 0.6f, 0};
    sheet.materials[kGrey] = {"髪", "hair", 0.58f, 0.58f, 0.62f, "", 1.0f, 0.25f, 0.25f, 0.3f, 0.2f, 0};
    // Pale glass the eyes show through, with no outline of its own: the rims draw the circle.
    sheet.materials[kGlass] = {"レンズ", "lens", 0.85f, 0.95f, 1.0f, "",   0,
                               0.1f,     0.1f,   0.15f, 0.9f,  0.2f, 0.15f};
    sheet.materials[kMoustache] = {"ひげ", "moustache", 0.45f, 0.28f, 0.16f, "",
                                   1.0f,   0.12f,       0.06f, 0.03f, 0.2f,  0};
    sheet.materials[kGold] = {"バッジ", "lapel pin", 1.0f,  0.76f, 0.24f, "",
                              0.8f,     0.3f,        0.18f, 0.02f, 0.8f,  0.2f};
    sheet.materials[kGleam] = {"光", "gleam", 1.0f, 1.0f, 1.0f, "", 0, 0, 0, 0, 0, 0.6f, 0.85f};
    sheet.materials[kCheek] = {"頬", "cheek", 0.95f, 0.52f, 0.48f, "", 1.0f, 0.4f, 0.15f, 0.12f, 0.3f, 0};
    return sheet;
}

} // namespace models
