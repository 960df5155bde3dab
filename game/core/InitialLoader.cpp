/*
 * Runs the start-up as one routine: five frames and the configured delay pass, an object with
 * GustStart is created to start analytics, and the game scene loads one frame after the publisher
 * is seen to be initialised.
 */
#include "game/core/InitialLoader.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/Routine.h"
#include "engine/services/Services.h"

namespace game {

void InitialLoader::OnStart() {
    StartRoutine(Load());
}

eng::Routine InitialLoader::Load() {
    for (int i = 0; i < 5; ++i)
        co_await eng::WaitFrames(1);
    // Analytics start after this delay whether or not the publisher is ready; only the scene load
    // waits for it.
    co_await eng::WaitSeconds(_delayBefoleInit);
    eng::GameObject::Create("GustStart")->AddComponent<GustStart>();
    // A publisher that never initialises keeps the game here, polling.
    while (!eng::Services::Publisher().IsInitialized())
        co_await eng::WaitSeconds(0.2);
    co_await eng::WaitFrames(1);
    eng::SceneManager::LoadScene(GameSceneName);
}

void GustStart::OnStart() {
    eng::AnalyticsSdk& analytics = eng::Services::Analytics();
    analytics.Start(eng::Services::Keys().analyticsApiKey, true, true);
    analytics.SetUserId(eng::Services::Publisher().Runtime().advertisingId);
}

}  // namespace game
