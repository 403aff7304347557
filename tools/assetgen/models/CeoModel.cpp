// The CEO's sculpture and materials; one bone carries the whole figure.
#include "CeoModel.h"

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
    kGlass,
    kCheek,
    kMoustache,
    kGold,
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
        f.Add(SdfShape::Limb({x * 10, 70.5f, -19.5f}, {x * 4, 71.5f, -21}, 1.6f, 1.2f)).Material(kGrey);
        // Eyes behind round glasses.
        f.Add(SdfShape::Ellipsoid({x * 8.5f, 61.5f, -20.5f}, {2.4f, 3.2f, 1.9f})).Material(kBlack);
        f.Add(SdfShape::Ring({x * 8.5f, 62, -22.2f}, 6.0f, 1.0f, Q(90, 0, 0))).Material(kBlack);
        f.Add(SdfShape::Ellipsoid({x * 8.5f, 62, -21.4f}, {5.4f, 5.4f, 0.8f})).Material(kGlass);
        f.Add(SdfShape::Limb({x * 14.3f, 62, -21}, {x * 21, 62, -10}, 0.9f, 0.9f)).Material(kBlack);
        // The moustache sweeps out and curls up at the ends.
        f.Add(SdfShape::Ellipsoid({x * 5, 51.5f, -22.5f}, {6, 2.6f, 2.6f}, Q(0, x * 18, x * 14)))
            .Material(kMoustache)
            .Blend(1);
        f.Add(SdfShape::Sphere({x * 10.5f, 54, -20}, 1.8f)).Material(kMoustache).Blend(2);
        // Blush on the cheeks.
        f.Add(SdfShape::Sphere({x * 13, 53.5f, -18}, 3.5f)).Material(kCheek).As(SdfOperation::Paint);
    }
    f.Add(SdfShape::Limb({-2.5f, 62, -22}, {2.5f, 62, -22}, 0.9f, 0.9f)).Material(kBlack);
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

    sheet.mesh = SurfaceNets(cellSize_).Build(Sculpt());
    SkinBinder(sheet.skeleton, {{1}}).Bind(sheet.mesh);

    sheet.materials.resize(kMaterialCount);
    sheet.materials[kSkin] = {"肌", "skin", 0.93f, 0.72f, 0.58f, "", 1.0f, 0.35f, 0.2f, 0.15f, 0.5f, 0};
    sheet.materials[kSuit] = {"スーツ", "suit", 0.16f, 0.19f, 0.28f, "", 1.0f, 0.03f, 0.04f, 0.07f, 0.3f, 0};
    sheet.materials[kShirt] = {"シャツ", "shirt", 0.97f, 0.97f, 1.0f, "", 1.0f, 0.1f, 0.12f, 0.2f, 0.1f, 0};
    sheet.materials[kTie] = {"ネクタイ", "tie", 0.86f, 0.12f, 0.14f, "", 1.0f, 0.3f, 0.03f, 0.03f, 0.4f, 0};
    sheet.materials[kBlack] = {"黒", "black", 0.08f, 0.08f, 0.1f, "", 0.8f, 0.0f, 0.0f, 0.0f, 0.6f, 0};
    sheet.materials[kGrey] = {"髪", "hair", 0.58f, 0.58f, 0.62f, "", 1.0f, 0.25f, 0.25f, 0.3f, 0.2f, 0};
    sheet.materials[kGlass] = {"レンズ", "lens", 0.5f, 0.62f, 0.72f, "", 0.6f, 0.1f, 0.1f, 0.15f, 0.9f, 0};
    sheet.materials[kMoustache] = {"ひげ", "moustache", 0.45f, 0.28f, 0.16f, "",
                                   1.0f,   0.12f,       0.06f, 0.03f, 0.2f,  0};
    sheet.materials[kGold] = {"バッジ", "lapel pin", 1.0f,  0.76f, 0.24f, "",
                              0.8f,     0.3f,        0.18f, 0.02f, 0.8f,  0.2f};
    sheet.materials[kCheek] = {"頬", "cheek", 0.95f, 0.52f, 0.48f, "", 1.0f, 0.4f, 0.15f, 0.12f, 0.3f, 0};
    return sheet;
}

} // namespace models
