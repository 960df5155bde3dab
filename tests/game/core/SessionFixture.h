// A game scene built in code: the persistent model, the session, the ad and
// analytics facades and a fade screen, on stored settings in a scratch file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/ui/FadeScreen.h"
#include "game/ui/UIManager.h"

namespace game {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _prefsPath =
            std::filesystem::temp_directory_path() /
            (std::string("pathstrike_session_") + info->test_suite_name() + "_" + info->name() + ".db");
        RemovePrefs();
        eng::Prefs::Open(_prefsPath);
    }
    void TearDown() override {
        engine.ActiveScene().DestroyAll();
        eng::Prefs::Close();
        RemovePrefs();
    }

    /// Builds the scene; call after adjusting config.
    void BuildScene(bool withFadeScreen = true) {
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject::Create("Monetization")->AddComponent<MonetizationManager>();
        eng::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
        eng::GameObject* ui = eng::GameObject::Create("UI");
        ui->AddComponent<UIManager>();
        if (withFadeScreen) {
            eng::GameObject* fade = eng::GameObject::Create("Fade", &ui->Transform());
            auto* group = fade->AddComponent<eng::CanvasGroup>();
            FadeScreenWiring wiring{group};
            fade->AddComponent<FadeScreen>();
            wiring.Apply(*fade->GetComponent<FadeScreen>());
        }
        auto holder = eng::GameObject::CreateDetached("GameManager");
        auto* manager = holder->AddComponent<GameManager>();
        ConfigWiring{&config}.Apply(*manager);
        manager_ = manager;
        engine.ActiveScene().AddRoot(std::move(holder));
        model_ = GameModel::Instance();
        manager->GameState()
            .SubscribeChanges([this](const GameStates& s) { states.push_back(s); })
            .AddTo(_subscriptions);
    }

    /// Steps frames of dt until the state is reached (false after maxFrames).
    bool RunUntil(GameStates state, int maxFrames = 2000, float dt = 0.02f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (manager_->GameState().Value() == state) return true;
            engine.StepFrame(dt);
        }
        return manager_->GameState().Value() == state;
    }
    /// From the start of the scene through the menu and the drawing freeze into Game.
    bool PlayUntilGame() {
        if (!RunUntil(GameStates::MainMenu)) return false;
        manager_->StartPlay();
        if (!RunUntil(GameStates::Draw)) return false;
        manager_->OnDrawComplete();
        return manager_->GameState().Value() == GameStates::Game;
    }
    void Step(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(dt);
    }
    int Param(GameParams p) { return model_->GetIntParam(p).Value(); }

    eng::Engine engine;
    GameManagerConfig config;
    GameManager* manager_ = nullptr;
    GameModel* model_ = nullptr;
    std::vector<GameStates> states;

private:
    // Authored references are set the way the asset reader sets them: through Reflect.
    struct FadeScreenWiring {
        eng::CanvasGroup* group;
        void Apply(FadeScreen& fade);
    };
    struct ConfigWiring {
        GameManagerConfig* config;
        void Apply(GameManager& manager);
    };
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(_prefsPath.string() + suffix);
    }

    std::filesystem::path _prefsPath;
    eng::SubscriptionGroup _subscriptions;
};

}  // namespace game
