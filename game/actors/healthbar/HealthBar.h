// One actor's health over its head: a slider filled by the health share, the
// fill coloured by a gradient, optionally the health as a number. Pooled; the
// controller links it to an actor and moves it every frame.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/healthbar/HealthBarTypes.h"
#include "game/core/PoolableObject.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

namespace game {

class Actor;

class HealthBar : public PoolableObject {
public:
    /// Links the bar to actor and draws its current health.
    void Init(Actor* actor, HealthBarDisplayTypes healthDisplayType);
    /// Drops the actor subscription.
    void UnLink();
    Actor* LinkedActor() const { return _actor.Get(); }
    /// Draws health h of maximum m.
    void Draw(int h, int m);

    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Text> _healthLabel;
    eng::Ref<eng::Slider> _slider;
    eng::Gradient _gradient;
    eng::Ref<eng::Image> _barImage;
    eng::Ref<Actor> _actor;
    HealthBarDisplayTypes _healthDisplayType = HealthBarDisplayTypes::OnlyBar;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
