// Opening the weapons shop popup (three pages, ten tiles, each with its gun's model copied in)
// and a burst of 20 coins flying to the wallet until the last has landed, headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/GameBenchEngine.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/input/MovingPointsController.h"
#include "game/services/MonetizationManager.h"
#include "game/shop/WeaponsShopManager.h"
#include "game/shop/WeaponsShopPopup.h"

namespace game {
namespace {

// Sets up a headless scene with the shop's managers and a canvas, then times two UI workloads on
// it. ShopScene registers types before the engine exists, adds the managers, hands the shop its
// config and steps one frame, so start-up work stays out of the timings. Each benchmark builds its
// own ShopScene, instantiates its template under the canvas and advances it through StepFrame. The
// engine owns the asset database, so the raw assets pointer is good only while the scene lives.
struct ShopScene {
    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    eng::GameObject* canvas = nullptr;

    ShopScene() {
        eng::RegisterAudioTypes();
        eng::RegisterSplineTypes();  // ropes are laid along curves
        eng::RegisterTweenTypes();
        eng::RegisterUiTypes();
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        assets = &engine->GetSystem<eng::AssetDatabase>();
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
        eng::GameObject::Create("Monetization")->AddComponent<MonetizationManager>();
        auto* shop = eng::GameObject::Create("WeaponsShop")->AddComponent<WeaponsShopManager>();
        const char* id = "configs/shop/WeaponsShopConfig";
        shop->SetConfig(eng::AssetRef<ShopManagerConfig>(id, assets->Get<ShopManagerConfig>(id)));
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        engine->StepFrame(1.f / 60.f);
    }
};

void BM_OpenWeaponsShopPopup(benchmark::State& state) {
    ShopScene scene;
    eng::GameObject* prototype = scene.assets->GetTemplate("templates/ui/popups/WeaponsShopPopup");
    for (auto _ : state) {
        eng::GameObject* popup = eng::Instantiate(*prototype, &scene.canvas->Transform());
        popup->GetComponent<WeaponsShopPopup>()->Open();
        scene.engine->StepFrame(1.f / 60.f);  // layout, the tiles' model views, the buttons
        // Teardown is untimed. Destroy is followed by a frame so that the old popup is gone before
        // the next iteration opens another on the same canvas.
        state.PauseTiming();
        eng::Destroy(popup);
        scene.engine->StepFrame(1.f / 60.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWeaponsShopPopup)->Unit(benchmark::kMillisecond);

void BM_CoinBurst20UntilLanded(benchmark::State& state) {
    ShopScene scene;
    eng::GameObject* layer = eng::Instantiate(*scene.assets->GetTemplate("templates/ui/widgets/MovingPoints"),
                                              &scene.canvas->Transform());
    auto* points = layer->GetComponent<MovingPointsController>();
    scene.engine->StepFrame(1.f / 60.f);
    int frames = 0;
    size_t left = 0;
    for (auto _ : state) {
        // With the shipped settings 120 soft makes 12 icons and 67 makes 8: twenty in flight.
        points->CreateMovingPointsViewportPos(120, {0.5f, 0.4f}, CurrencyType::Soft);
        points->CreateMovingPointsViewportPos(67, {0.4f, 0.5f}, CurrencyType::Soft);
        const size_t burst = points->MovingPointsCount();
        // SkipWithError does not leave the loop body: this pass still flies its icons to the end,
        // and only then does the library stop iterating.
        if (burst != 20) state.SkipWithError("the bursts did not make 20 icons");
        // Steps are a fixed 1/60 s, so the count measures simulated time, not machine speed: 90
        // frames are 1.5 s of flight.
        while (points->MovingPointsCount() > 0) {
            scene.engine->StepFrame(1.f / 60.f);
            ++frames;
        }
        // Read once the controller's own count is zero, so an icon object still under the layer
        // shows up: 3 children add 1. The sum runs over all iterations and is not averaged.
        left += layer->Transform().ChildCount() - 2;  // only the source and target rectangles stay
    }
    // kAvgIterations divides the total by the iterations: 270 frames over 3 bursts report 90.
    state.counters["frames_per_burst"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["icons_left_after_landing"] = static_cast<double>(left);
}
BENCHMARK(BM_CoinBurst20UntilLanded)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
