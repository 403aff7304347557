// Oru's skeleton, sculpture, skin weights and materials.
#include "OruModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "PartMesh.h"
#include "SkinBinder.h"
#include "SurfaceNets.h"

namespace models {

namespace {

// These numbers tag the sculpted shapes and parts and also index the material list filled in
// Build, so a new entry goes before kMaterialCount and needs its own style there.
enum OruMaterial { kFace, kSuit, kTrim, kDark, kHair, kPack, kGlow, kGoggles, kMaterialCount };

// A region says which bones a piece may be skinned to: Build fills one bone list per region,
// indexed by these values, and hands them to SkinBinder. Neighbouring pieces can so follow
// different bones.
enum OruRegion {
    kRegionHead,
    kRegionNeck,
    kRegionTorso,
    kRegionArmL,
    kRegionArmR,
    kRegionLegL,
    kRegionLegR,
    kRegionPack,
    kRegionTailL,
    kRegionTailR,
    kRegionCount
};

// The result of Find is used directly as an index, so the bone must already have been added under
// exactly this name.
Vector3 BonePoint(const Skeleton& s, const char* name) {
    return s[s.Find(name)].position;
}
Vector3 BoneTail(const Skeleton& s, const char* name) {
    return s[s.Find(name)].tail;
}

// The parent is looked up by name at once, so parents must be added before their children. A null
// parent gives index -1, which marks the root. The index of the new bone is returned.
int AddBone(Skeleton& s, const char* name, const char* english, const char* parent, Vector3 head,
            Vector3 tail) {
    Bone bone;
    bone.name = name;
    bone.englishName = english;
    bone.parent = parent ? s.Find(parent) : -1;
    bone.position = head;
    bone.tail = tail;
    return s.Add(bone);
}

// Call this after the whole leg is in the skeleton, because ankle, knee and thigh are found by
// name. The IK bone hangs from the root instead of the hips, so moving the body does not carry the
// foot goal along.
void AddLegIk(Skeleton& s, const char* name, const char* english, const char* ankle, const char* knee,
              const char* leg) {
    // The goal starts exactly on the resting ankle, so a zero move means the rest pose, which is
    // what MotionClip::ToVmd relies on when it subtracts rest positions.
    Vector3 at = BonePoint(s, ankle);
    int ik = AddBone(s, name, english, "全ての親", at, at + Vector3{0, 0, 1.2f});
    Bone& bone = s[ik];
    bone.movable = true;
    bone.ikTarget = s.Find(ankle);
    bone.ikLoops = 40;
    bone.ikLimitRadians = 2.0f;
    // Knees only fold backwards.
    IkLink kneeLink{s.Find(knee), true, {-180, 0, 0}, {-0.5f, 0, 0}};
    // The links run upwards from the ankle, knee first and then thigh. The knee's X range ends at
    // -0.5 degrees instead of 0, which keeps a slight bend in it; the thigh has its limit switched
    // off.
    bone.ikLinks = {kneeLink, IkLink{s.Find(leg), false, {}, {}}};
}

// Arms hang at 55 degrees below level in the rest pose, which skins cleanly at the shoulder.
constexpr Vector3 kArmL{1.55f, 15.35f, 0.2f};
// From shoulder to elbow x grows by 1.72 and y falls by 2.46, which is the 55 degree slope; elbow
// to wrist keeps it. Bones and sculpted sleeves both read these points, so they move together.
constexpr Vector3 kElbowL{3.27f, 12.89f, 0.2f};
constexpr Vector3 kWristL{4.82f, 10.68f, 0.1f};
constexpr Vector3 kHandTipL{5.6f, 9.55f, 0.0f};

// Five points make four tail links on her left side; the right side is mirrored. The bones, the
// sculpted hair and the bands that tie it all use this chain, so a change here keeps them aligned.
constexpr Vector3 kTailRoot{2.25f, 19.35f, 0.55f};
constexpr Vector3 kTail2{3.35f, 18.75f, 0.95f};
constexpr Vector3 kTail3{3.85f, 17.1f, 1.25f};
constexpr Vector3 kTail4{3.85f, 15.1f, 1.3f};
constexpr Vector3 kTailTip{3.45f, 12.9f, 1.1f};

} // namespace

// Bones are added parents first. The names are looked up again by the sculpture, the skin regions
// and the motions, so renaming one means changing it in all of these.
Skeleton OruModel::MakeSkeleton() {
    Skeleton s;
    AddBone(s, "全ての親", "master", nullptr, {0, 0, 0}, {0, 1.5f, 0});
    // This index and the one for the centre bone below depend on these two being added first.
    // MotionClip::ToVmd also counts on the root being bone 0.
    s[0].movable = true;
    AddBone(s, "センター", "center", "全ての親", {0, 8.0f, 0}, {0, 7.0f, 0});
    s[1].movable = true;
    AddBone(s, "上半身", "upper body", "センター", {0, 11.4f, 0.1f}, {0, 13.0f, 0.1f});
    AddBone(s, "上半身2", "upper body2", "上半身", {0, 13.0f, 0.1f}, {0, 16.0f, 0.15f});
    AddBone(s, "首", "neck", "上半身2", {0, 16.0f, 0.15f}, {0, 16.9f, 0.1f});
    AddBone(s, "頭", "head", "首", {0, 16.9f, 0.1f}, {0, 19.5f, 0.1f});
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        std::string p = left ? "左" : "右";
        std::string e = left ? " L" : " R";
        AddBone(s, (p + "肩").c_str(), ("shoulder" + e).c_str(), "上半身2", m({0.35f, 15.55f, 0.15f}),
                m(kArmL));
        AddBone(s, (p + "腕").c_str(), ("arm" + e).c_str(), (p + "肩").c_str(), m(kArmL), m(kElbowL));
        AddBone(s, (p + "ひじ").c_str(), ("elbow" + e).c_str(), (p + "腕").c_str(), m(kElbowL), m(kWristL));
        AddBone(s, (p + "手首").c_str(), ("wrist" + e).c_str(), (p + "ひじ").c_str(), m(kWristL),
                m(kHandTipL));
    }
    // The lower body branches from the centre beside the upper body, so leaning the chest leaves
    // hips and legs where they are.
    AddBone(s, "下半身", "lower body", "センター", {0, 11.4f, 0.1f}, {0, 9.8f, 0.1f});
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        std::string p = left ? "左" : "右";
        std::string e = left ? " L" : " R";
        AddBone(s, (p + "足").c_str(), ("leg" + e).c_str(), "下半身", m({0.85f, 10.2f, 0.1f}),
                m({0.95f, 5.7f, 0.0f}));
        AddBone(s, (p + "ひざ").c_str(), ("knee" + e).c_str(), (p + "足").c_str(), m({0.95f, 5.7f, 0.0f}),
                m({1.0f, 1.2f, 0.25f}));
        AddBone(s, (p + "足首").c_str(), ("ankle" + e).c_str(), (p + "ひざ").c_str(), m({1.0f, 1.2f, 0.25f}),
                m({1.0f, 0.3f, -1.1f}));
    }
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        std::string p = left ? "左" : "右";
        std::string e = left ? " L" : " R";
        Vector3 chain[] = {kTailRoot, kTail2, kTail3, kTail4, kTailTip};
        // The first link hangs from the head, and each new link then becomes the parent of the
        // next, so a turn near the root swings everything below it.
        std::string parent = "頭";
        for (int i = 0; i < 4; ++i) {
            std::string name = p + "髪" + std::to_string(i + 1);
            AddBone(s, name.c_str(), ("hair" + e + std::to_string(i + 1)).c_str(), parent.c_str(),
                    m(chain[i]), m(chain[i + 1]));
            parent = name;
        }
    }
    AddLegIk(s, "左足ＩＫ", "leg IK L", "左足首", "左ひざ", "左足");
    AddLegIk(s, "右足ＩＫ", "leg IK R", "右足首", "右ひざ", "右足");
    return s;
}

// Shapes are laid out in the rest pose of the skeleton. Sleeves and trouser legs take their ends
// from the joints, but boots and knee pads repeat joint positions as plain numbers and must be
// changed by hand when an ankle or knee moves.
SdfFigure OruModel::SculptBody(const Skeleton& s) {
    SdfFigure f;
    auto Q = Quaternion::FromEulerDegrees;
    // Head and neck.
    f.Add(SdfShape::Ellipsoid({0, 18.25f, 0.05f}, {1.85f, 1.95f, 1.85f})).Material(kFace).Region(kRegionHead);
    f.Add(SdfShape::Ellipsoid({0, 17.25f, -0.45f}, {1.25f, 1.05f, 1.2f}))
        .Material(kFace)
        .Region(kRegionHead)
        .Blend(0.9f);
    // The nose. At this height the main head ellipsoid ends near z -1.76 and the sphere reaches z
    // -2.04, so about 0.28 stands out before blending.
    f.Add(SdfShape::Sphere({0, 17.85f, -1.9f}, 0.14f)).Material(kFace).Region(kRegionHead).Blend(0.25f);
    f.Add(SdfShape::Limb({0, 15.9f, 0.15f}, {0, 17.0f, 0.1f}, 0.4f, 0.36f))
        .Material(kFace)
        .Region(kRegionNeck)
        .Blend(0.2f);
    // Torso: chest, waist and hips melt into one suit; a high collar closes it at the neck.
    f.Add(SdfShape::Ellipsoid({0, 14.25f, 0.1f}, {1.5f, 1.75f, 1.05f})).Material(kSuit).Region(kRegionTorso);
    f.Add(SdfShape::Ellipsoid({0, 12.3f, 0.1f}, {1.15f, 1.3f, 0.85f}))
        .Material(kSuit)
        .Region(kRegionTorso)
        .Blend(0.8f);
    f.Add(SdfShape::Ellipsoid({0, 10.65f, 0.12f}, {1.5f, 1.15f, 1.0f}))
        .Material(kSuit)
        .Region(kRegionTorso)
        .Blend(0.8f);
    for (float x : {0.6f, -0.6f})
        f.Add(SdfShape::Sphere({x, 14.15f, -0.55f}, 0.55f)).Material(kSuit).Region(kRegionTorso).Blend(0.6f);
    f.Add(SdfShape::Limb({0, 15.5f, 0.15f}, {0, 16.25f, 0.12f}, 0.62f, 0.5f))
        .Material(kTrim)
        .Region(kRegionNeck)
        .Blend(0.15f);
    // Arms with gloves.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        int region = left ? kRegionArmL : kRegionArmR;
        // The shoulder cap is tagged as torso although it is built with the arm, so it is skinned
        // to the body and shoulder bones and not to the upper arm.
        f.Add(SdfShape::Sphere(m({1.45f, 15.25f, 0.15f}), 0.6f))
            .Material(kTrim)
            .Region(kRegionTorso)
            .Blend(0.5f);
        f.Add(SdfShape::Limb(m(kArmL), m(kElbowL), 0.5f, 0.4f)).Material(kSuit).Region(region).Blend(0.35f);
        f.Add(SdfShape::Limb(m(kElbowL), m(kWristL), 0.4f, 0.33f))
            .Material(kSuit)
            .Region(region)
            .Blend(0.15f);
        // The direction is worked out on the left arm and the finished points are mirrored
        // afterwards, so the offsets along the hand need no separate signs for the right side.
        Vector3 along = Normalized(kHandTipL - kWristL);
        f.Add(SdfShape::Limb(m(kWristL - along * 0.45f), m(kWristL + along * 0.05f), 0.4f, 0.4f))
            .Material(kSuit)
            .Region(region)
            .Blend(0.1f);
        f.Add(SdfShape::Limb(m(kWristL + along * 0.2f), m(kHandTipL), 0.34f, 0.24f))
            .Material(kTrim)
            .Region(region)
            .Blend(0.1f);
        f.Add(SdfShape::Limb(m(kWristL + along * 0.35f + Vector3{0, 0, -0.3f}),
                             m(kWristL + along * 0.75f + Vector3{-0.1f, 0, -0.35f}), 0.14f, 0.11f))
            .Material(kTrim)
            .Region(region)
            .Blend(0.1f);
    }
    // Legs and boots.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        int region = left ? kRegionLegL : kRegionLegR;
        const char* leg = left ? "左足" : "右足";
        const char* knee = left ? "左ひざ" : "右ひざ";
        // These points come from bones that are already mirrored, so they must not go through m
        // again. The tail of the knee bone is where the ankle sits.
        Vector3 hip = BonePoint(s, leg), kneeAt = BonePoint(s, knee), ankle = BoneTail(s, knee);
        f.Add(SdfShape::Limb(hip + Vector3{0, 0.2f, 0}, kneeAt, 0.92f, 0.6f))
            .Material(kSuit)
            .Region(region)
            .Blend(0.6f);
        f.Add(SdfShape::Limb(kneeAt, ankle, 0.58f, 0.42f)).Material(kSuit).Region(region).Blend(0.2f);
        // The boot shaft starts 30 percent of the way down the shin, at y 5.7 - 0.3 * 4.5 = 4.35,
        // and is thicker than the shin inside it.
        f.Add(SdfShape::Limb(Lerp(kneeAt, ankle, 0.3f), ankle, 0.66f, 0.55f))
            .Material(kTrim)
            .Region(region)
            .Blend(0.1f);
        f.Add(SdfShape::Ellipsoid(m({1.0f, 0.6f, -0.3f}), {0.58f, 0.6f, 1.15f}))
            .Material(kTrim)
            .Region(region)
            .Blend(0.45f);
        f.Add(SdfShape::Box(m({1.0f, 0.12f, -0.3f}), {0.6f, 0.14f, 1.15f}, 0.1f))
            .Material(kDark)
            .Region(region)
            .Blend(0.1f);
    }
    // The jet pack on her back, hard-edged so it reads as a machine.
    f.Add(SdfShape::Box({0, 13.95f, 1.45f}, {1.05f, 1.35f, 0.55f}, 0.35f))
        .Material(kPack)
        .Region(kRegionPack);
    for (float x : {0.85f, -0.85f}) {
        f.Add(SdfShape::Limb({x, 14.7f, 1.95f}, {x, 12.5f, 1.95f}, 0.42f, 0.5f))
            .Material(kPack)
            .Region(kRegionPack);
        f.Add(SdfShape::Limb({x, 12.45f, 1.95f}, {x, 11.95f, 1.95f}, 0.5f, 0.38f))
            .Material(kDark)
            .Region(kRegionPack);
        // The loop mirrors by the sign of x, so the tilt of the fin has to change sign as well.
        // With x at 0.85 the fin is centred at 1.87 and turned by 22 degrees.
        f.Add(SdfShape::Box({x * 2.2f, 14.4f, 1.75f}, {0.95f, 0.11f, 0.42f}, 0.08f,
                            Q(0, 0, x > 0 ? 22.0f : -22.0f)))
            .Material(kTrim)
            .Region(kRegionPack);
    }
    // The belt with its glowing buckle.
    f.Add(SdfShape::Box({0, 11.35f, 0.1f}, {3, 0.22f, 3}, 0)).Material(kDark).As(SdfOperation::Paint);
    f.Add(SdfShape::Box({0, 11.35f, -0.98f}, {0.4f, 0.26f, 0.14f}, 0.06f))
        .Material(kGlow)
        .Region(kRegionTorso)
        .Blend(0.05f);
    // The cyan chest panel: a point-down wedge under the collar, split by the zip.
    f.Add(SdfShape::Box({0, 15.55f, -1.0f}, {0.85f, 0.85f, 1.1f}, 0, Q(0, 0, 45)))
        .Material(kTrim)
        .As(SdfOperation::Paint);
    f.Add(SdfShape::Box({0, 15.0f, -1.0f}, {0.09f, 1.0f, 1.1f}, 0)).Material(kSuit).As(SdfOperation::Paint);
    // Pads on elbows and knees, as on her picture.
    for (float x : {1.0f, -1.0f}) {
        // The front of the model faces -Z, so the elbow pads are shifted towards +Z, behind the
        // joint, while the knee pads below are shifted towards -Z.
        f.Add(SdfShape::Sphere({x * kElbowL.x, kElbowL.y, kElbowL.z + 0.35f}, 0.36f))
            .Material(kTrim)
            .As(SdfOperation::Paint);
        f.Add(SdfShape::Sphere({x * 0.95f, 5.7f, -0.45f}, 0.48f)).Material(kTrim).As(SdfOperation::Paint);
        f.Add(SdfShape::Box({x * 0.85f, 11.9f, 1.95f}, {0.6f, 0.16f, 0.6f}, 0))
            .Material(kGlow)
            .As(SdfOperation::Paint);
    }
    return f;
}

// Build needs this twice: with tails for the hair mesh and the tail bands, and without them as the
// surface the goggle strap is measured against.
SdfFigure OruModel::SculptHair(bool withTails) {
    SdfFigure f;
    // The cap, opened at the face.
    f.Add(SdfShape::Ellipsoid({0, 18.5f, 0.15f}, {2.08f, 2.2f, 2.12f})).Material(kHair).Region(kRegionHead);
    // The carving shape reaches up to y 17.35 + 1.55 = 18.9, so the cap stays closed above the
    // forehead and opens over the eyes and below.
    f.Add(SdfShape::Ellipsoid({0, 17.35f, -1.75f}, {1.7f, 1.55f, 1.45f}))
        .Material(kHair)
        .Region(kRegionHead)
        .Blend(0.3f)
        .As(SdfOperation::Carve);
    f.Add(SdfShape::Box({0, 15.9f, 0}, {3, 0.6f, 3}, 0))
        .Material(kHair)
        .Region(kRegionHead)
        .Blend(0.4f)
        .As(SdfOperation::Carve);
    // Bangs over the forehead and locks beside the face.
    const float bangs[][2] = {{-1.15f, -1.3f}, {-0.45f, -0.5f}, {0.3f, 0.35f}, {1.05f, 1.25f}};
    // Each pair gives the x of a lock's root, before scaling by 0.8, and the x of its tip. The
    // first runs from -0.92 to -1.3, so the locks fan outwards as they fall.
    for (const auto& b : bangs)
        f.Add(SdfShape::Limb({b[0] * 0.8f, 20.1f, -0.9f}, {b[1], 18.45f, -2.0f}, 0.4f, 0.1f))
            .Material(kHair)
            .Region(kRegionHead)
            .Blend(0.25f);
    for (float x : {1.0f, -1.0f})
        f.Add(SdfShape::Limb({x * 1.62f, 18.9f, -0.95f}, {x * 1.72f, 16.55f, -1.0f}, 0.42f, 0.12f))
            .Material(kHair)
            .Region(kRegionHead)
            .Blend(0.3f);
    if (!withTails) return f;
    // Twin tails, tied high (their cyan bands are among her accessories).
    const Vector3 chain[] = {kTailRoot, kTail2, kTail3, kTail4, kTailTip};
    // One radius per chain point. Neighbouring links share the value at their joint, so the tail
    // swells to 0.78 at the second point and thins to 0.1 at the tip without a step.
    const float radius[] = {0.55f, 0.78f, 0.72f, 0.52f, 0.1f};
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        auto m = [left](Vector3 v) { return left ? v : MirrorX(v); };
        int region = left ? kRegionTailL : kRegionTailR;
        for (int i = 0; i < 4; ++i)
            f.Add(SdfShape::Limb(m(chain[i]), m(chain[i + 1]), radius[i], radius[i + 1]))
                .Material(kHair)
                .Region(region)
                .Blend(0.35f);
    }
    return f;
}

// The parts too fine for the meshing grid, laid onto her sculpted hair: the goggles' strap round
// her head and their two eyepieces pushed up on top, the cyan bands that tie her tails, and the
// springy tuft on her crown.
Mesh OruModel::Accessories(const SdfFigure& cap, const SdfFigure& hair) {
    constexpr float kPi = 3.1415927f;
    Mesh parts;
    // The strap runs round the head in a tilted plane, high over the forehead and low at the
    // nape; it follows the hair of her head a little proud of it, and passes into the tails.
    const Vector3 strapCentre{0, 18.7f, 0.15f};
    const Quaternion strapTilt = Quaternion::FromEulerDegrees(40, 0, 0);
    constexpr int kStrapSteps = 32;
    constexpr float kStrapHalfWidth = 0.2f, kStrapHalfThickness = 0.08f;
    // Step 0 is over the middle of her forehead; the steps go round to her left first.
    auto way = [&strapTilt](int step) {
        // Before the tilt, step 0 points to -Z, the front, and step 8 of 32 is a quarter turn,
        // pointing to +X, her left.
        const float angle = 2 * kPi * static_cast<float>(step) / kStrapSteps;
        return strapTilt.Rotate({std::sin(angle), 0, -std::cos(angle)});
    };
    // Wraps an index round the closed strap. The added 32 keeps small negative indices valid: -2
    // becomes 30 and 33 becomes 1.
    auto around = [](int i) { return (i + kStrapSteps) % kStrapSteps; };
    std::vector<float> reach(kStrapSteps);
    // Each direction is measured from a point 2.0 out from the centre. The height is half the
    // strap's thickness plus 0.03, so its inner face clears the hair by that 0.03.
    for (int i = 0; i < kStrapSteps; ++i)
        reach[i] = Length(AtHeight(cap, strapCentre + way(i) * 2.0f, way(i), kStrapHalfThickness + 0.03f) -
                          strapCentre);
    // Smoothed along the strap: first lifted to the highest hair nearby, so it never sinks into
    // a lock it passes over, then evened out.
    std::vector<float> lifted(kStrapSteps);
    // Takes the largest reach within two steps either side. A single lock at 2.4 among hair at 2.2
    // lifts five neighbouring steps to 2.4.
    for (int i = 0; i < kStrapSteps; ++i)
        for (int k = -2; k <= 2; ++k)
            lifted[i] = std::max(lifted[i], reach[around(i + k)]);
    std::vector<Vector3> strap(kStrapSteps);
    std::vector<TubeSection> strapSections;
    for (int i = 0; i < kStrapSteps; ++i) {
        float smooth = 0;
        // Both windows span two steps each way, and that match matters: every lifted value
        // averaged here already covers this step's own reach, so the mean cannot fall below it. A
        // wider averaging window would lose this.
        for (int k = -2; k <= 2; ++k)
            smooth += lifted[around(i + k)] / 5;
        strap[i] = strapCentre + way(i) * smooth;
        strapSections.push_back({strap[i], way(i), kStrapHalfWidth, kStrapHalfThickness});
    }
    parts.Append(PartMesh(kGoggles, kRegionHead).Tube(strapSections, true, 6));
    // The eyepieces sit on the strap over her forehead, two steps either side of its middle,
    // looking up and forward.
    for (int side : {1, -1}) {
        // Two steps of 32 are 22.5 degrees. Side 1 gives step 2 on her left, and side -1 wraps to
        // step 30 on her right.
        const int step = around(side * 2);
        const Vector3 out = Normalized(strap[step] - strapCentre);
        const Vector3 axis = Normalized(out + Vector3{0, 0, -0.6f});
        const Vector3 centre = strap[step] + axis * 0.12f;
        parts.Append(PartMesh(kGoggles, kRegionHead, 0.8f).Ring(centre, axis, 0.4f, 0.11f, 16, 6));
        parts.Append(PartMesh(kGlow, kRegionHead, 0.5f)
                         .Ellipsoid(centre - axis * 0.02f, {0.36f, 0.36f, 0.16f},
                                    Quaternion::Between({0, 0, 1}, axis), 14, 4));
    }
    // A band round each tail near its root, snug on the hair.
    for (int side = 0; side < 2; ++side) {
        auto m = [side](Vector3 v) { return side == 0 ? v : MirrorX(v); };
        const int region = side == 0 ? kRegionTailL : kRegionTailR;
        const Vector3 root = m(kTailRoot), next = m(kTail2);
        const Vector3 axis = Normalized(next - root);
        const Vector3 middle = Lerp(root, next, 0.3f);
        // Turning the Y axis onto the tail's axis carries the flat XZ circle below into the plane
        // across the tail, so every direction taken from it is square to the tail.
        const Quaternion turn = Quaternion::Between({0, 1, 0}, axis);
        constexpr int kBandSteps = 16;
        float radius = 0;
        for (int i = 0; i < kBandSteps; ++i) {
            const float angle = 2 * kPi * static_cast<float>(i) / kBandSteps;
            const Vector3 way = turn.Rotate({std::cos(angle), 0, std::sin(angle)});
            // The band keeps one radius, the largest found, so it stays round where the strap
            // follows the hair. The height of 0.04 is less than the band's half thickness of 0.12,
            // so its inner side sinks into the hair and leaves no gap.
            radius = std::max(radius, Length(AtHeight(hair, middle + way * 0.7f, way, 0.04f) - middle));
        }
        std::vector<TubeSection> band;
        for (int i = 0; i < kBandSteps; ++i) {
            const float angle = 2 * kPi * static_cast<float>(i) / kBandSteps;
            const Vector3 way = turn.Rotate({std::cos(angle), 0, std::sin(angle)});
            band.push_back({middle + way * radius, way, 0.24f, 0.12f});
        }
        parts.Append(PartMesh(kTrim, region).Tube(band, true, 6));
    }
    // The tuft: a short curl rising from the crown, tapering to a point.
    std::vector<TubeSection> tuft;
    for (float t : Fractions(6)) {
        // Height gains 1.1 * t but loses 0.25 * t * t, so the curl bends over as it rises, from y
        // 20.3 at t 0 to 21.15 at t 1. Its size shrinks from 0.28 to 0.04 over the same way.
        const Vector3 at{0.1f + 0.5f * t, 20.3f + 1.1f * t - 0.25f * t * t, -0.2f - 0.55f * t};
        const float size = 0.24f * (1 - t) + 0.04f;
        tuft.push_back({at, {0, 0, -1}, size, size});
    }
    parts.Append(PartMesh(kHair, kRegionHead, 1.2f).Tube(tuft, false, 6));
    return parts;
}

void OruModel::MapFace(Mesh& mesh) {
    // A picture projected from the front: the face and the skin around it.
    for (MeshVertex& v : mesh.vertices) {
        // Maps x from -2 to 2 onto 0 to 1, and flips y because picture rows run downwards. A point
        // at x 1, y 19.2 gets u 0.75 and v 0.25. Hair and suit get coordinates too, but their
        // materials have no picture.
        v.u = 0.5f + v.position.x / kFaceSpan;
        v.v = 0.5f - (v.position.y - kFaceCentreY) / kFaceSpan;
    }
}

// The order matters: the skeleton comes first because the legs are sculpted from it, then body,
// hair and accessories are joined into one mesh, and only then are face coordinates and skin
// weights set, so that they cover all the parts.
ModelSheet OruModel::Build() const {
    ModelSheet sheet;
    sheet.name = "オル";
    sheet.englishName = "Oru";
    sheet.comment = "Zentrova's heroine, built from code by the asset generator.";
    sheet.skeleton = MakeSkeleton();
    const Skeleton& s = sheet.skeleton;

    SurfaceNets nets(cellSize_);
    sheet.mesh = nets.Build(SculptBody(s));
    const SdfFigure hairFigure = SculptHair(true);
    // Hair is meshed apart from the body, so its vertices can be given their own edge value before
    // they are joined to the rest.
    Mesh hair = nets.Build(hairFigure);
    for (MeshVertex& v : hair.vertices)
        v.edge = 1.2f;
    sheet.mesh.Append(hair);
    // The strap is fitted to the hair without tails, otherwise it would bulge out round their
    // roots; the tail bands need the full hair.
    sheet.mesh.Append(Accessories(SculptHair(false), hairFigure));
    MapFace(sheet.mesh);

    auto b = [&s](const char* name) { return s.Find(name); };
    // One list per OruRegion value. A new region needs its bones entered here, or its list stays
    // empty.
    std::vector<std::vector<int>> regionBones(kRegionCount);
    regionBones[kRegionHead] = {b("頭")};
    regionBones[kRegionNeck] = {b("首"), b("頭"), b("上半身2")};
    // Both shoulders are listed because the shoulder caps belong to this region. The upper arms
    // are left out, so raising an arm does not drag the chest along directly.
    regionBones[kRegionTorso] = {b("首"), b("上半身"), b("上半身2"), b("下半身"), b("左肩"), b("右肩")};
    regionBones[kRegionArmL] = {b("上半身2"), b("左肩"), b("左腕"), b("左ひじ"), b("左手首")};
    regionBones[kRegionArmR] = {b("上半身2"), b("右肩"), b("右腕"), b("右ひじ"), b("右手首")};
    regionBones[kRegionLegL] = {b("下半身"), b("左足"), b("左ひざ"), b("左足首")};
    regionBones[kRegionLegR] = {b("下半身"), b("右足"), b("右ひざ"), b("右足首")};
    // With a single bone the pack moves as one rigid piece and does not bend with the spine.
    regionBones[kRegionPack] = {b("上半身2")};
    // The head is included so that the root of the tail can stay with the skull while the four
    // hair bones swing the rest.
    regionBones[kRegionTailL] = {b("頭"), b("左髪1"), b("左髪2"), b("左髪3"), b("左髪4")};
    regionBones[kRegionTailR] = {b("頭"), b("右髪1"), b("右髪2"), b("右髪3"), b("右髪4")};
    SkinBinder(s, regionBones).Bind(sheet.mesh);

    sheet.materials.resize(kMaterialCount);
    // The values follow the fields of MaterialStyle: names, colour, picture, edge size, edge
    // colour, shine and glow. Alpha is left out and keeps its default of 1, so every material is
    // opaque.
    sheet.materials[kFace] = {"顔", "face", 1, 1, 1, "face.png", 0.8f, 0.32f, 0.16f, 0.12f, 0, 0};
    sheet.materials[kSuit] = {"スーツ", "suit", 0.94f, 0.96f, 1.0f, "", 1.0f, 0.08f, 0.12f, 0.24f, 0.3f, 0};
    sheet.materials[kTrim] = {"ライン", "trim", 0.1f, 0.72f, 0.95f, "", 1.0f, 0.02f, 0.16f, 0.3f, 0.4f, 0};
    sheet.materials[kDark] = {"ベルト", "belt", 0.12f, 0.16f, 0.34f, "", 1.0f, 0.03f, 0.04f, 0.1f, 0.3f, 0};
    sheet.materials[kHair] = {"髪", "hair", 0.52f, 0.31f, 0.19f, "", 1.0f, 0.2f, 0.09f, 0.05f, 0.25f, 0};
    sheet.materials[kPack] = {"パック", "jet pack", 0.9f,  0.92f, 0.96f, "",
                              1.0f,     0.08f,      0.12f, 0.24f, 0.6f,  0};
    // This is the one material with a glow above 0, used by the buckle, the eyepieces and the
    // painted spots under the thrusters.
    sheet.materials[kGlow] = {"光", "glow", 0.45f, 0.92f, 1.0f, "", 0.6f, 0.02f, 0.3f, 0.45f, 0.2f, 0.5f};
    sheet.materials[kGoggles] = {"ゴーグル", "goggles", 0.97f, 0.98f, 1.0f, "",
                                 1.0f,       0.1f,      0.14f, 0.26f, 0.5f, 0};
    return sheet;
}

} // namespace models
