// Repeated frames on the gl backend: a frame is left undrawn only when it draws exactly what the
// frame before drew, and every other frame reaches the renderer whole, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "PmxTestSupport.h"
#include "core/PmxWriter.h"
#include "gl/RepeatedFrame.h"

namespace kit {
namespace {

struct Submitted {
    DrawKind kind;
    float x1;
    float modelX; // where the model stood when its draw was submitted
};

struct Step {
    DrawRecord record;
    RenderState state;
};

class RepeatedFrameTest : public test::HeadlessKit {
protected:
    RepeatedFrameTest()
        : frame_([this](const DrawRecord& record, const RenderState&, const core::ModelDrawData* model) {
              drawn_.push_back({record.kind, record.x1, model ? model->world.m[3][0] : 0.0f});
          }) {}

    // Submits a frame's draws; true when it was left undrawn. drawn_ holds what reached the sink.
    bool RunFrame(const std::vector<Step>& steps, bool mayRepeat = true) {
        drawn_.clear();
        for (const Step& step : steps)
            frame_.Submit(step.record, step.state);
        return frame_.EndFrame(mayRepeat);
    }

    Step Draw(DrawKind kind, float x1 = 0, int target = kBackBuffer) {
        Step step;
        step.record.kind = kind;
        step.record.x1 = x1;
        step.record.target = target;
        step.state.target = target;
        step.state.camera = &camera_;
        return step;
    }

    std::vector<Step> TitleFrame() {
        return {Draw(DrawKind::Clear), Draw(DrawKind::Image, 10), Draw(DrawKind::Text, 20)};
    }

    core::Camera camera_;
    gl::RepeatedFrame frame_;
    std::vector<Submitted> drawn_;
};

TEST_F(RepeatedFrameTest, TheSameFrameAgainIsNotDrawn) {
    EXPECT_FALSE(RunFrame(TitleFrame()));
    EXPECT_EQ(drawn_.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(RunFrame(TitleFrame())) << "frame " << i;
        EXPECT_TRUE(drawn_.empty());
    }
}

// A window drawn into directly loses its picture at the swap: a frame that repeats must then be
// drawn whole all the same, and the frame after it may repeat it again.
TEST_F(RepeatedFrameTest, ARepeatThatMayNotBeShownAgainIsDrawnWhole) {
    EXPECT_FALSE(RunFrame(TitleFrame()));
    EXPECT_FALSE(RunFrame(TitleFrame(), false));
    ASSERT_EQ(drawn_.size(), 3u);
    EXPECT_EQ(drawn_[0].kind, DrawKind::Clear);
    EXPECT_EQ(drawn_[2].x1, 20.0f);
    EXPECT_TRUE(RunFrame(TitleFrame()));
    EXPECT_TRUE(drawn_.empty());
}

TEST_F(RepeatedFrameTest, AnyDifferenceDrawsTheWholeFrameInOrder) {
    struct Case {
        const char* what;
        std::vector<Step> frame;
    };
    std::vector<Step> moved = TitleFrame();
    moved[2].record.x1 = 21;
    std::vector<Step> longer = TitleFrame();
    longer.push_back(Draw(DrawKind::Box, 30));
    std::vector<Step> shorter = TitleFrame();
    shorter.pop_back();
    std::vector<Step> blended = TitleFrame();
    blended[1].state.blend = BlendMode::Alpha;
    blended[1].state.blendParam = 128;
    std::vector<Step> offScreen = TitleFrame();
    offScreen.insert(offScreen.begin() + 1, Draw(DrawKind::Box, 5, 3));
    std::vector<Step> uncleared = TitleFrame();
    uncleared.erase(uncleared.begin());
    const std::vector<Case> cases = {
        {"a draw moved", moved},
        {"a draw more", longer},
        {"a draw less", shorter},
        {"another blend", blended},
        {"a draw into an off-screen image", offScreen},
        {"no clear first", uncleared},
    };
    for (const Case& c : cases) {
        RunFrame(TitleFrame());
        EXPECT_FALSE(RunFrame(c.frame)) << c.what;
        ASSERT_EQ(drawn_.size(), c.frame.size()) << c.what;
        for (size_t i = 0; i < drawn_.size(); ++i) {
            EXPECT_EQ(drawn_[i].kind, c.frame[i].record.kind) << c.what << " draw " << i;
            EXPECT_EQ(drawn_[i].x1, c.frame[i].record.x1) << c.what << " draw " << i;
        }
    }
    RunFrame(offScreen);
    EXPECT_FALSE(RunFrame(offScreen)) << "an off-screen image may hold anything afterwards";
    RunFrame(uncleared);
    EXPECT_FALSE(RunFrame(uncleared)) << "drawing over the last picture again changes it";
}

TEST_F(RepeatedFrameTest, TheCameraCountsFor3DDrawsOnly) {
    const std::vector<Step> flat = TitleFrame();
    std::vector<Step> scene = TitleFrame();
    scene.push_back(Draw(DrawKind::Sphere3D));
    for (const bool threeD : {false, true}) {
        const std::vector<Step>& frame = threeD ? scene : flat;
        camera_.position = {400, 300, 0};
        RunFrame(frame);
        camera_.position = {400, 301, 0};
        EXPECT_EQ(RunFrame(frame), !threeD) << (threeD ? "with a sphere" : "2D only");
    }
}

TEST_F(RepeatedFrameTest, AModelRepeatsWhileItsPoseAndPlaceStandStill) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "repeated-frame-model";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(core::WritePmxFile((dir / "Leg.pmx").string(), core::testing::MakeLegModel()));
    const int model = LoadModel((dir / "Leg.pmx").string());
    ASSERT_GE(model, 0);
    Step drawModel = Draw(DrawKind::Model);
    drawModel.record.handle = model;
    std::vector<Step> frame = TitleFrame();
    frame.insert(frame.begin() + 1, drawModel);

    SetModelPosition(model, {1, 0, 0});
    RunFrame(frame);
    EXPECT_TRUE(RunFrame(frame));
    SetModelPosition(model, {2, 0, 0});
    EXPECT_FALSE(RunFrame(frame));
    EXPECT_TRUE(RunFrame(frame));
    SetModelOpacity(model, 0.5f);
    EXPECT_FALSE(RunFrame(frame));

    // A held draw keeps the place the model had when it was drawn, even when the model moves
    // before the frame turns out to differ.
    drawn_.clear();
    for (const Step& step : frame)
        frame_.Submit(step.record, step.state);
    SetModelPosition(model, {3, 0, 0});
    frame_.Submit(Draw(DrawKind::Box, 40).record, Draw(DrawKind::Box, 40).state);
    EXPECT_FALSE(frame_.EndFrame(true));
    ASSERT_EQ(drawn_.size(), 5u);
    EXPECT_EQ(drawn_[1].kind, DrawKind::Model);
    EXPECT_EQ(drawn_[1].modelX, 2.0f);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kit
