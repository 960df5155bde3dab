// Pins a health bar over every actor that has one: rents bars from the pool by
// bar type, links them to their actors, and every frame moves each bar to its
// actor's place on screen, hiding it off screen, behind the camera and outside
// play. The stored setting shows or hides all bars at once.
#pragma once

#include <map>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/healthbar/HealthBarControllerConfig.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace game {

class Actor;
class HealthBar;

struct HealthBarTemplateConfig {
    HealthBarTypes BarType = HealthBarTypes::Enemy;
    eng::Ref<eng::GameObject> Template;  ///< A HealthBar object inside the UI tree, hidden at creation.

    void Reflect(eng::Fields& f) {
        f("BarType", BarType);
        f("Template", Template);
    }
};

class HealthBarController : public eng::Component {
public:
    /// Rents, links and shows a bar for actor, unless it has one, its type is hidden or has no template.
    void OnActorAdded(Actor* actor);
    /// Returns the actor's bar, if it has one.
    void OnActorRemoved(Actor* actor);
    HealthBarTypes GetHealthBarType(const Actor* actor) const;
    /// The actor's bar, or nullptr.
    HealthBar* BarOf(const Actor* actor) const;
    int BarCount() const { return static_cast<int>(_healthBars.size()); }
    /// Places every bar for this frame (LateUpdate calls it).
    void FollowActors();
    /// Whether a viewport point shows a bar: inside the viewport (strictly) and in front of the camera.
    static bool IsOnScreen(const eng::Vector3& viewportPoint);

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    struct Entry {
        eng::Ref<Actor> actor;
        eng::Ref<HealthBar> bar;
        eng::Subscription returned;  ///< The actor going back to its pool takes its bar with it.
    };
    eng::Camera* GameCamera();
    void Remove(std::map<const Actor*, Entry>::iterator it);

    // Authored
    eng::AssetRef<HealthBarControllerConfig> _config;
    eng::Ref<eng::GameObject> _root;
    std::vector<HealthBarTemplateConfig> _templates;
    eng::Ref<eng::Camera> _gameCamera;  ///< Unset: the main camera.
    /// The point above the actor's feet the bar is pinned to. [Units: world m]
    eng::Vector3 _barWorldOffset{0, 2.3f, 0};

    // Run time
    std::map<const Actor*, Entry> _healthBars;
    eng::Ref<eng::RectTransform> _myRect;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
