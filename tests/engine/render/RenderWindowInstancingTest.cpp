// Repeated meshes drawn for real: one draw call for a run of renderers that share a mesh and a
// material, each copy still at its own place, size and turn, and a lone dynamic draw in between
// still in world space. Needs a display; CTest runs it under Xvfb (the RenderWindow* filter).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/PngImage.h"

namespace eng {
namespace {

using Png = test::PngImage;

const Color kBackground{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};

class RenderWindowInstancing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: CTest runs this under xvfb-run";
        engine = std::make_unique<Engine>(Engine::Options{false, 1});
        render = &engine->GetSystem<RenderSystem>();
        ASSERT_TRUE(render->OpenWindow(WindowSettings{"instancing test", 540, 960, true, false}));
        GameObject* eye = GameObject::Create("Camera");
        eye->Transform().SetPosition({0, 0, -20});
        camera = eye->AddComponent<Camera>();
        camera->SetClearFlags(CameraClear::SolidColor);
        camera->SetBackgroundColor(kBackground);
        camera->SetOrthographic(true);  // no side faces in view: a square is a square on screen
        camera->SetOrthographicSize(10);
        folder = std::filesystem::temp_directory_path() / ("render_instancing_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        engine.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    GameObject* Cube(Vector3 position, float size, const std::shared_ptr<Material>& material) {
        GameObject* go = GameObject::Create("Cube");
        go->Transform().SetPosition(position);
        go->Transform().SetLocalScale(Vector3::One() * size);
        go->Transform().SetRotation(Quaternion::Euler(0, 0, 45));
        MeshDescription box;
        go->AddComponent<MeshFilter>()->SetDescription(box);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }
    Png Shoot(const char* name) {
        engine->StepFrame(1.f / 60.f);
        const auto path = folder / name;
        render->RequestScreenshot(path.string());
        engine->StepFrame(1.f / 60.f);
        return Png(path);
    }
    Color PixelAt(const Png& png, Vector3 world) const { return png.At(camera->WorldToScreenPoint(world)); }

    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    std::filesystem::path folder;
};

TEST_F(RenderWindowInstancing, ARunOfOneMeshAndMaterialIsOneDrawWithEveryCopyInPlace) {
    auto red = std::make_shared<Material>("unlit");
    red->SetColor(kRed);
    Cube({0, 0, 0}, 1, red);
    (void)Shoot("one.png");
    const int oneCube = render->LastFrameStats().drawCalls;

    // Twenty more in a grid, of two sizes; the turned cubes' corners poke out of their squares.
    for (int i = 0; i < 20; ++i)
        Cube({-4.5f + 3 * (i % 4), -6.0f + 3 * static_cast<float>(i / 4 + 1), 0}, i % 2 ? 1.0f : 0.5f, red);
    const Png png = Shoot("many.png");
    ASSERT_TRUE(png.Loaded());
    EXPECT_EQ(render->LastFrameStats().drawCalls, oneCube);
    EXPECT_EQ(render->LastFrameStats().triangles, 21 * 12);
    for (int i = 0; i < 20; ++i) {
        const Vector3 centre{-4.5f + 3 * (i % 4), -6.0f + 3 * static_cast<float>(i / 4 + 1), 0};
        const float half = i % 2 ? 0.5f : 0.25f;
        const Color middle = PixelAt(png, centre);
        EXPECT_NEAR(middle.r, 1, 0.02f) << "cube " << i;
        // Turned 45 degrees: the diagonal reaches 1.41 half sizes along x, the square's corner does not.
        EXPECT_NEAR(PixelAt(png, centre + Vector3(half * 1.3f, 0, -half)).r, 1, 0.02f) << "cube " << i;
        EXPECT_NEAR(PixelAt(png, centre + Vector3(half * 0.95f, half * 0.95f, -half)).r, 0, 0.02f)
            << "cube " << i;
    }
    EXPECT_NEAR(PixelAt(png, {-6, -5, 0}).r, 0, 0.02f) << "between the cubes stays background";
}

TEST_F(RenderWindowInstancing, DynamicGeometryBetweenInstancedRunsStaysInWorldSpace) {
    auto red = std::make_shared<Material>("unlit");
    red->SetColor(kRed);
    GameObject* far = Cube({4, 4, 0}, 2, red);
    far->Transform().SetRotation(Quaternion::Identity());
    GameObject* lineObject = GameObject::Create("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions({{-6, -4, 0}, {-2, -4, 0}});
    line->SetWidth(0.6f, 0.6f);
    line->SetStartColor(Color{0, 1, 0, 1});
    line->SetEndColor(Color{0, 1, 0, 1});
    const Png png = Shoot("mixed.png");
    ASSERT_TRUE(png.Loaded());
    const Color onLine = PixelAt(png, {-4, -4, 0});
    EXPECT_GT(onLine.g, 0.9f);
    EXPECT_LT(onLine.r, 0.1f);
    EXPECT_NEAR(PixelAt(png, {4, 4, 0}).r, 1, 0.02f);
    EXPECT_NEAR(PixelAt(png, {4, -4, 0}).g, 0, 0.02f) << "the line is not moved by the cube's matrix";
}

}  // namespace
}  // namespace eng
