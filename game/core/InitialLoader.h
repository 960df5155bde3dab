// The loader scene's start-up: gives the publisher time to initialise, starts
// analytics, and loads the game scene once the publisher reports it is ready.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class InitialLoader : public eng::Component {
public:
    static constexpr const char* GameSceneName = "GameScene";

    void OnStart() override;
    void Reflect(eng::Fields& f) override { f("_delayBefoleInit", _delayBefoleInit); }

private:
    eng::Routine Load();

    float _delayBefoleInit = 4;  ///< Seconds of scaled game time before analytics start. [Limit: >= 0]
};

/// Starts the analytics service with crash reporting and the device's advertising id as user id.
class GustStart : public eng::Component {
public:
    void OnStart() override;
};

}  // namespace game
