// Models in a real window: a textured material shows its own picture on the very first frame it is
// drawn, even while its toon ramp is uploaded for the first time in the same draw; and the heroine
// drawn from her reduced triangles, as small as she flies, looks as she does from all of them.
#include <filesystem>

#include "E2eSupport.h"
#include "core/PmxModel.h"
#include "core/PmxWriter.h"
#include "core/TextureStore.h"
#include "kit.h"

namespace {

namespace fs = std::filesystem;

bool WriteSolidPng(const fs::path& path, uint8_t r, uint8_t g, uint8_t b) {
    kit::core::Texture image;
    image.w = image.h = 4;
    for (int i = 0; i < image.w * image.h; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return kit::core::WritePngFile(path.string(), image);
}

// One bone and a double-sided square facing the viewer, textured red, with a white toon ramp.
kit::core::PmxModel RedSquare() {
    kit::core::PmxModel model;
    model.name = model.englishName = "square";
    const float corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (const auto& c : corners) {
        kit::core::PmxVertex v;
        v.position = {c[0], c[1], 0};
        v.normal = {0, 0, -1};
        v.uv = {c[0] > 0 ? 1.0f : 0.0f, c[1] > 0 ? 0.0f : 1.0f};
        model.vertices.push_back(v);
    }
    model.indices = {0, 1, 2, 0, 2, 3};
    model.textures = {"red.png", "toon.png"};
    kit::core::PmxMaterial material;
    material.name = material.englishName = "red";
    material.flags = kit::core::kPmxDoubleSided;
    material.texture = 0;
    material.toon = 1;
    material.indexCount = 6;
    model.materials.push_back(material);
    kit::core::PmxBone root;
    root.name = root.englishName = "root";
    model.bones.push_back(root);
    return model;
}

class GlModel : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kit-e2e-model-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        ASSERT_TRUE(WriteSolidPng(folder_ / "red.png", 255, 0, 0));
        ASSERT_TRUE(WriteSolidPng(folder_ / "toon.png", 255, 255, 255));
        ASSERT_TRUE(kit::core::WritePmxFile((folder_ / "square.pmx").string(), RedSquare()));
        kit::Config config;
        config.clearColor = kit::MakeColor(10, 20, 30);
        ASSERT_EQ(kit::Init(config), 0);
    }
    void TearDown() override {
        kit::End();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(GlModel, FirstFrameShowsTheMaterialTextureNotTheToonRamp) {
    const int model = kit::LoadModel((folder_ / "square.pmx").string());
    ASSERT_GE(model, 0);
    e2e::TempFile shot(".png");
    kit::SetCamera({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    kit::SetPerspective(1.0f);
    kit::ClearScreen();
    kit::EnableZBuffer(true);
    kit::DrawModel(model);
    ASSERT_EQ(kit::RequestScreenshot(shot.Path()), 0);
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    EXPECT_TRUE(e2e::Near(picture.At(400, 300), {255, 0, 0}, 8)) << picture.At(400, 300);
    EXPECT_TRUE(e2e::Near(picture.At(5, 5), {10, 20, 30}, 0)) << picture.At(5, 5);
    kit::DeleteModel(model);
}

// Her figure about 120 pixels tall, as she flies, drawn from all of her triangles or the reduced.
e2e::Picture Heroine(int model, bool reduced, const std::string& path) {
    kit::SetCamera({0, 10, -85}, {0, 10, 0}, {0, 1, 0});
    kit::SetPerspective(1.0f);
    kit::ClearScreen();
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    if (reduced) {
        kit::DrawModelReduced(model);
    } else {
        kit::DrawModel(model);
    }
    EXPECT_EQ(kit::RequestScreenshot(path), 0);
    kit::Flip();
    e2e::Picture picture;
    EXPECT_TRUE(picture.Load(path));
    return picture;
}

TEST_F(GlModel, HerReducedFigureLooksAsHerWholeOne) {
    const int model = kit::LoadModel(std::string(ZENTROVA_DATA_DIR) + "/Oru/Oru.pmx");
    ASSERT_GE(model, 0);
    e2e::TempFile wholeShot(".png"), reducedShot(".png");
    const e2e::Picture whole = Heroine(model, false, wholeShot.Path());
    const e2e::Picture reduced = Heroine(model, true, reducedShot.Path());
    const e2e::Rgb background{10, 20, 30};
    int figure = 0, reducedFigure = 0, differing = 0;
    for (int y = 0; y < whole.Height(); ++y) {
        for (int x = 0; x < whole.Width(); ++x) {
            figure += e2e::Near(whole.At(x, y), background, 0) ? 0 : 1;
            reducedFigure += e2e::Near(reduced.At(x, y), background, 0) ? 0 : 1;
            differing += e2e::Near(whole.At(x, y), reduced.At(x, y), 64) ? 0 : 1;
        }
    }
    ASSERT_GT(figure, 3000) << "she is too small on the screen to judge";
    ASSERT_LT(figure, 30000) << "she is larger than she flies";
    EXPECT_NEAR(reducedFigure, figure, figure / 50) << "her outline moved";
    EXPECT_LT(differing, figure / 15) << differing << " of her " << figure << " pixels differ";
    kit::DeleteModel(model);
}

} // namespace
