// Posing: Bezier easing, IK that reaches and keeps knees bending one way, append bones, morphs,
// skinning, and the model library's handles, motions and pose cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PmxTestSupport.h"
#include "core/Models.h"
#include "core/PmxReader.h"
#include "core/PmxWriter.h"
#include "core/PoseMotion.h"
#include "core/PosedModel.h"
#include "core/Skeleton.h"
#include "core/VmdReader.h"
#include "core/VmdWriter.h"

namespace kit::core {
namespace {

using testing::MakeLegModel;
using testing::MmdDir;

TEST(PoseCurve, KnownValues) {
    struct Case {
        VmdCurve curve;
        float x, y;
    };
    const Case cases[] = {
        {{20, 20, 107, 107}, 0.3f, 0.3f}, // MMD's linear default
        {{0, 0, 127, 127}, 0.75f, 0.75f}, // also a straight line
        {{127, 0, 0, 127}, 0.5f, 0.5f},   // a curve symmetric about its middle
        {{64, 0, 64, 127}, 0.0f, 0.0f},
        {{64, 0, 64, 127}, 1.0f, 1.0f},
        // P1 = P2 = (1, 0): at t = 0.5, x = 3/8 + 3/8 + 1/8 = 0.875 and y = 1/8.
        {{127, 0, 127, 0}, 0.875f, 0.125f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateCurve(c.curve, c.x), c.y, 1e-4f) << int(c.curve.x1) << " at " << c.x;
    }
    const VmdCurve easeInOut{64, 0, 64, 127}; // slow at both ends
    EXPECT_LT(EvaluateCurve(easeInOut, 0.25f), 0.2f);
    EXPECT_GT(EvaluateCurve(easeInOut, 0.75f), 0.8f);
}

TEST(PoseMath, EulerAnglesComeBackFromTheirQuaternion) {
    const Vec3 cases[] = {{0.3f, -0.4f, 0.5f}, {-1.2f, 0.7f, -2.5f}, {0, 0, 0}, {2.0f, -1.0f, 0.1f}};
    for (const Vec3& angles : cases) {
        const Vec3 back = QuatToEulerXyz(EulerXyzToQuat(angles));
        EXPECT_NEAR(back.x, angles.x, 1e-4f);
        EXPECT_NEAR(back.y, angles.y, 1e-4f);
        EXPECT_NEAR(back.z, angles.z, 1e-4f);
    }
    // Positive turns about x take y toward z, as the kit's rotation matrices do.
    const Vec3 turned = Rotate(AxisAngle({1, 0, 0}, 1.5707963f), Vec3{0, 1, 0});
    EXPECT_NEAR(turned.z, 1.0f, 1e-6f);
}

struct LegPose {
    Skeleton skeleton;
    SkeletonPose pose;
    explicit LegPose(const PmxModel& model) : skeleton(model) { pose.Reset(skeleton.BoneCount()); }
    Vec3 Solve(Vec3 ikOffset) {
        pose.animTranslation[3] = ikOffset;
        skeleton.Evaluate(pose);
        return pose.worldPosition[2];
    }
};

float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}

TEST(PoseIk, LegReachesReachableTargetsWithTheKneeBendingBackwards) {
    LegPose leg(MakeLegModel());
    const Vec3 targets[] = {{0, 2, 3}, {0, 4, -1}, {2, 3, 2}, {0, 1, 0}, {-1, 1.5f, 4}};
    for (const Vec3& target : targets) {
        const Vec3 ankle = leg.Solve(target);
        EXPECT_LT(Distance(ankle, target), 0.05f) << target.x << "," << target.y << "," << target.z;
        const float knee = QuatToEulerXyz(leg.pose.localRotation[1]).x;
        EXPECT_LE(knee, -0.0087f) << "the knee turned forwards";
        EXPECT_GE(knee, -3.1416f);
    }
}

TEST(PoseIk, OutOfReachTargetStretchesTheLegTowardIt) {
    LegPose leg(MakeLegModel());
    const Vec3 target{0, -20, 0}; // ten below the straight leg's reach
    const Vec3 ankle = leg.Solve(target);
    EXPECT_NEAR(Distance(ankle, Vec3{0, 10, 0}), 10.0f, 0.01f); // the leg keeps its length
    EXPECT_LT(ankle.y, 0.1f);
}

TEST(PoseIk, MotionCanSwitchIkOff) {
    LegPose leg(MakeLegModel());
    leg.pose.ikEnabled[3] = 0;
    const Vec3 ankle = leg.Solve({0, 2, 3});
    EXPECT_NEAR(ankle.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ankle.z, 0.0f, 1e-5f);
}

// A turning bone, a bone appending it at +0.5, and one appending that one at -1.
PmxModel MakeAppendModel() {
    PmxModel model;
    model.bones.push_back(testing::MakeBone("source", {0, 0, 0}, -1));
    PmxBone half = testing::MakeBone("half", {1, 0, 0}, -1);
    half.flags |= kPmxBoneAppendRotation | kPmxBoneAppendTranslation;
    half.appendParent = 0;
    half.appendRatio = 0.5f;
    PmxBone back = testing::MakeBone("back", {2, 0, 0}, -1);
    back.flags |= kPmxBoneAppendRotation;
    back.appendParent = 1;
    back.appendRatio = -1.0f;
    model.bones = {model.bones[0], half, back};
    return model;
}

TEST(PoseAppend, AppendedBonesFollowTheirSourceAtTheRatioAndChainsSeeTheResult) {
    const Skeleton skeleton(MakeAppendModel());
    SkeletonPose pose;
    pose.Reset(skeleton.BoneCount());
    pose.animRotation[0] = AxisAngle({0, 1, 0}, 0.8f);
    pose.animTranslation[0] = {0, 2, 0};
    skeleton.Evaluate(pose);
    const Vec3 x{1, 0, 0};
    auto angleAboutY = [&](int bone) {
        const Vec3 r = Rotate(pose.worldRotation[bone], x);
        return std::atan2(-r.z, r.x);
    };
    EXPECT_NEAR(angleAboutY(0), 0.8f, 1e-5f);
    EXPECT_NEAR(angleAboutY(1), 0.4f, 1e-5f);
    EXPECT_NEAR(angleAboutY(2), -0.4f, 1e-5f);
    EXPECT_NEAR(pose.worldPosition[1].y, 1.0f, 1e-5f);
    EXPECT_NEAR(pose.worldPosition[2].y, 0.0f, 1e-5f); // "back" appends rotation only
}

TEST(PoseAppend, FixtureAppendBonesFollowTheirParentsMotion) {
    PmxModel model;
    ASSERT_TRUE(ReadPmxFile((MmdDir() / "loader-fixtures/test_append_bone.pmx").string(), model));
    VmdMotion vmd;
    ASSERT_TRUE(ReadVmdFile((MmdDir() / "loader-fixtures/test_append_bone.vmd").string(), vmd));
    const Skeleton skeleton(model);
    const PoseMotion motion(vmd, skeleton, {});
    SkeletonPose pose;
    pose.Reset(skeleton.BoneCount());
    motion.SampleBones(motion.LastFrame(), pose);
    skeleton.Evaluate(pose);
    int checked = 0;
    for (size_t i = 0; i < model.bones.size(); ++i) {
        const PmxBone& bone = model.bones[i];
        if (!bone.Has(kPmxBoneAppendRotation) || bone.Has(kPmxBoneAppendLocal)) continue;
        const Quat source = pose.localRotation[bone.appendParent];
        const Quat expected = ScaleRotation(source, bone.appendRatio) * pose.animRotation[i];
        const Quat got = pose.localRotation[i];
        const float dot = expected.x * got.x + expected.y * got.y + expected.z * got.z + expected.w * got.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << bone.name;
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

// A single bone at the origin, keyed by a two-key motion.
TEST(PoseMotionSampling, TranslationEasesPerAxisAndRotationSlerps) {
    PmxModel model;
    model.bones.push_back(testing::MakeBone("center", {0, 0, 0}, -1));
    const Skeleton skeleton(model);
    VmdMotion vmd;
    vmd.boneKeys.push_back({"center", 0, {0, 0, 0}, {0, 0, 0, 1}, {}});
    VmdBoneKey end{"center", 10, {10, 20, 30}, {0, 0.7071068f, 0, 0.7071068f}, {}};
    end.curves[1] = {64, 0, 64, 127}; // y eases in and out; x, z and rotation are linear
    vmd.boneKeys.push_back(end);
    vmd.boneKeys.push_back({"nobody", 50, {}, {0, 0, 0, 1}, {}});
    const PoseMotion motion(vmd, skeleton, {});
    EXPECT_FLOAT_EQ(motion.LastFrame(), 50.0f);
    SkeletonPose pose;
    pose.Reset(1);
    struct Case {
        float frame, x, y, z, angle;
    };
    const Case cases[] = {{-5, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0},
                          {5, 5, 20 * EvaluateCurve({64, 0, 64, 127}, 0.5f), 15, 0.7853982f},
                          {2.5f, 2.5f, 20 * EvaluateCurve({64, 0, 64, 127}, 0.25f), 7.5f, 0.3926991f},
                          {10, 10, 20, 30, 1.5707963f},
                          {40, 10, 20, 30, 1.5707963f}};
    for (const Case& c : cases) {
        motion.SampleBones(c.frame, pose);
        EXPECT_NEAR(pose.animTranslation[0].x, c.x, 1e-4f) << c.frame;
        EXPECT_NEAR(pose.animTranslation[0].y, c.y, 1e-4f) << c.frame;
        EXPECT_NEAR(pose.animTranslation[0].z, c.z, 1e-4f) << c.frame;
        EXPECT_NEAR(2 * std::acos(std::min(1.0f, pose.animRotation[0].w)), c.angle, 1e-3f) << c.frame;
    }
}

// The leg with a morph and a two-bone vertex, written beside its motions in a fresh folder.
class ModelLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zentrova-pose-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        PmxModel model = MakeLegModel();
        PmxVertex blended;
        blended.position = {0, 7.5f, 0};
        blended.weightType = PmxWeightType::Bdef2;
        blended.bones = {0, 1, -1, -1};
        blended.weights = {0.5f, 0.5f, 0, 0};
        model.vertices.push_back(blended);
        PmxMorph lift;
        lift.name = "lift";
        lift.vertexOffsets = {{0, {0, 1, 0}}};
        PmxMorph group;
        group.name = "group";
        group.type = PmxMorphType::Group;
        group.groupOffsets = {{0, 2.0f}};
        model.morphs = {lift, group};
        ASSERT_TRUE(WritePmxFile((dir_ / "Leg.pmx").string(), model));

        VmdMotion bend; // motion 3 (looping form): the hip turns about z over 30 frames
        bend.boneKeys.push_back({"hip", 0, {}, {0, 0, 0, 1}, {}});
        bend.boneKeys.push_back({"hip", 30, {}, {0, 0, 0.7071068f, 0.7071068f}, {}});
        bend.propertyKeys.push_back({0, true, {{"ankle IK", false}}}); // the IK would pull the foot back
        ASSERT_TRUE(WriteVmdFile((dir_ / "Leg003L.vmd").string(), bend));
        VmdMotion decoy = bend; // the plain form of 3 must lose to the looping one
        decoy.boneKeys[1].frame = 99;
        ASSERT_TRUE(WriteVmdFile((dir_ / "Leg003.vmd").string(), decoy));
        VmdMotion morph; // motion 12 (plain form, upper-case extension): the group morph
        morph.morphKeys.push_back({"group", 0, 0});
        morph.morphKeys.push_back({"group", 20, 1});
        ASSERT_TRUE(WriteVmdFile((dir_ / "Leg012.VMD").string(), morph));
    }
    void TearDown() override {
        Models().Clear();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(ModelLibraryTest, FindsNumberedMotionsBesideTheModel) {
    const int model = Models().Load((dir_ / "Leg.pmx").string());
    ASSERT_GE(model, 0);
    struct Case {
        int motion;
        bool exists;
        float total;
    };
    for (const Case& c : {Case{3, true, 30}, Case{12, true, 20}, Case{0, false, 0}, Case{100, false, 0},
                          Case{-1, false, 0}}) {
        const int attach = Models().Attach(model, c.motion);
        EXPECT_EQ(attach >= 0, c.exists) << c.motion;
        EXPECT_FLOAT_EQ(Models().TotalTime(model, attach), c.total) << c.motion;
        Models().Detach(model, attach);
    }
    EXPECT_EQ(Models().Load((dir_ / "Missing.pmx").string()), -1);
}

// Of the motions a model is used with, each that has no file, or a file that won't read, is said
// once; motions past those are looked for without a word.
TEST_F(ModelLibraryTest, SaysEachMotionItIsUsedWithThatIsMissingOrDamaged) {
    std::FILE* damaged = std::fopen((dir_ / "Leg001.vmd").c_str(), "wb");
    std::fputs("Vocaloid Motion Data 0002 cut short", damaged);
    std::fclose(damaged);
    const std::string dir = dir_.string() + "/";
    for (int load = 0; load < 2; ++load) {
        ::testing::internal::CaptureStderr();
        const int model = Models().Load(dir + "Leg.pmx", 4);
        ASSERT_GE(model, 0);
        EXPECT_EQ(Models().Attach(model, 1), -1);
        EXPECT_GE(Models().Attach(model, 3), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, load == 1 ? ""
                                  : "kit: " + dir + "Leg000L.vmd is missing, and so is " + dir +
                                        "Leg000.vmd; the model holds still in motion 0\n"
                                        "kit: " +
                                        dir +
                                        "Leg001.vmd is damaged or not a VMD motion; the model "
                                        "holds still in motion 1\n"
                                        "kit: " +
                                        dir + "Leg002L.vmd is missing, and so is " + dir +
                                        "Leg002.vmd; the model holds still in motion 2\n");
    }
}

TEST_F(ModelLibraryTest, PosesSkinsAndCachesPerInstance) {
    const int model = Models().Load((dir_ / "Leg.pmx").string());
    ASSERT_GE(model, 0);
    const int copy = Models().Duplicate(model);
    ASSERT_GE(copy, 0);
    const int attach = Models().Attach(copy, 3);
    Models().SetTime(copy, attach, 30);
    const ModelDrawData* rest = Models().PrepareDraw(model);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR((*rest->vertices)[7].position.y, 0.0f, 1e-3f); // ankle vertex at rest (IK holds it)
    const ModelDrawData* bent = Models().PrepareDraw(copy);
    ASSERT_NE(bent, nullptr);
    EXPECT_EQ(bent->meshId, rest->meshId);
    EXPECT_NE(bent->instanceId, rest->instanceId);
    // The hip turned 90 degrees about z: the ankle, 10 below the hip, swings out to x = 10.
    EXPECT_NEAR((*bent->vertices)[6].position.x, 10.0f, 1e-4f);
    EXPECT_NEAR((*bent->vertices)[6].position.y, 10.0f, 1e-4f);
    // The half-and-half vertex follows neither bone alone (knee and hip turn together here).
    EXPECT_NEAR((*bent->vertices)[9].position.x, 2.5f, 1e-4f);

    const uint64_t version = bent->poseVersion;
    Models().SetPosition(copy, {1, 2, 3});
    EXPECT_EQ(Models().PrepareDraw(copy)->poseVersion, version) << "moving the model needs no re-skin";
    EXPECT_FLOAT_EQ(Models().PrepareDraw(copy)->world.m[3][2], 3.0f);
    Models().SetTime(copy, attach, 15);
    EXPECT_NE(Models().PrepareDraw(copy)->poseVersion, version);
    Models().Delete(model);
    EXPECT_EQ(Models().PrepareDraw(model), nullptr);
    EXPECT_NE(Models().PrepareDraw(copy), nullptr) << "a duplicate outlives the original";
}

TEST_F(ModelLibraryTest, GroupMorphDrivesItsVertexMorph) {
    const int model = Models().Load((dir_ / "Leg.pmx").string());
    const int attach = Models().Attach(model, 12);
    Models().SetTime(model, attach, 10); // group at 0.5, passing 2 x 0.5 to "lift"
    EXPECT_NEAR((*Models().PrepareDraw(model)->vertices)[0].position.y, 11.0f, 1e-3f);
}

TEST_F(ModelLibraryTest, InvalidHandlesDoNothing) {
    for (int bad : {-1, 0, 7, 1 << 20}) {
        Models().SetPosition(bad, {1, 1, 1});
        Models().SetRotation(bad, {1, 1, 1});
        Models().SetTime(bad, 0, 1);
        EXPECT_EQ(Models().Attach(bad, 3), -1);
        EXPECT_EQ(Models().Duplicate(bad), -1);
        EXPECT_EQ(Models().PrepareDraw(bad), nullptr);
        Models().Delete(bad);
    }
}

TEST(PoseSkinning, FixtureCubeFollowsItsBone) {
    const int model = Models().Load((MmdDir() / "loader-fixtures/test_1bone_cube.pmx").string());
    ASSERT_GE(model, 0);
    const ModelDrawData* draw = Models().PrepareDraw(model);
    ASSERT_NE(draw, nullptr);
    EXPECT_FALSE(draw->vertices->empty());
    EXPECT_FALSE(draw->materials->empty());
    Models().Clear();
}

} // namespace
} // namespace kit::core
