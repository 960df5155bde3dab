// The session's rules for game speed: the physics step follows the time scale,
// danger near the focus slows the game (the nearest time-scale affector sets
// the pace; with none near, the scale glides back to the default), and a
// finger held during play speeds it up towards the maximum. The session owns
// one, decides when each rule applies and forwards its public calls here.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "game/core/GameManagerConfig.h"

namespace game {

class TimeScaleRules {
public:
    /// config answers the session's current configuration (read on every use).
    explicit TimeScaleRules(std::function<const GameManagerConfig&()> config) : _config(std::move(config)) {}
    TimeScaleRules(const TimeScaleRules&) = delete;
    TimeScaleRules& operator=(const TimeScaleRules&) = delete;

    /// How far the held finger has pushed the speed-up. [Limit: 0..1]
    const eng::ReadOnlyObservableValue<float>& SpeedFactor() const { return _speedFactor; }
    /// The scale last set. [Limit: >= 0]
    const eng::ReadOnlyObservableValue<float>& Scale() const { return _scale; }
    /// True while a held finger drives the scale (the affectors then have no say).
    bool SpeedingUp() const { return _speedUp; }

    /// Sets the engine's time scale; the physics step shrinks with it, never below 5 ms.
    void Set(float timeScale);

    void AddAffector(eng::Transform* affector);
    void RemoveAffector(eng::Transform* affector);
    /// Affectors registered now (those destroyed meanwhile not counted).
    int AffectorCount() const;
    /// The scale the affectors ask for around focus: the slowest at once, or one step of the
    /// glide back to the default when every affector asks for more than the current scale.
    float FromAffectors(const eng::Vector3& focus);

    /// Touch presence; a new touch during play starts the speed-up.
    void OnTouchesChanged(bool hasTouches, bool inPlay);
    /// Called on every state change: stops the speed-up, and out of play forgets the finger,
    /// so one still down when play ends does not keep the game fast later.
    void OnStateChanged(bool inPlay);
    /// Stops the speed-up routine (the session is going away).
    void Stop() { _speedUpRoutine.Dispose(); }

private:
    void SpeedUpStep();

    std::function<const GameManagerConfig&()> _config;
    eng::ObservableValue<float> _speedFactor{0};
    eng::ObservableValue<float> _scale{1};
    std::vector<eng::Ref<eng::Transform>> _affectors;
    float _restoreVelocity = 0;
    bool _speedUp = false;
    bool _prevTouch = false;
    bool _hasTouches = false;
    eng::Subscription _speedUpRoutine;
};

}  // namespace game
