// Sits on an actor and chooses which body it wears: rents the visual of the
// current skin index from the pool under the visual root, hides and shows the
// root around death and revival, and forwards pushes to the visual's ragdoll.
// The kinds take the skin index from the stored player or enemy skin setting.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class Actor;
class ActorVisualBase;

class ActorVisualControllerBase : public eng::Component {
public:
    /// The rented visual, or empty.
    const eng::ReadOnlyObservableValue<eng::Ref<ActorVisualBase>>& Visual() const { return _actorVisual; }
    game::Actor* Actor() const { return _actor.Get(); }
    eng::GameObject* VisualRoot() const { return _visualRoot.Get(); }
    int VisualCount() const { return static_cast<int>(_visuals.size()); }

    /// Returns the current visual and rents the one of GetVisualIndex() (index 0, with a
    /// warning, when the index is out of range).
    void CreateVisualFromPool();
    void ReturnVisualToPool();
    /// Throws the visual's ragdoll.
    virtual void Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount);
    /// The skin index to wear.
    virtual int GetVisualIndex() const = 0;

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    virtual void OnDeath();
    eng::SubscriptionGroup _compositeDisposable;

private:
    void SetVisualShown(bool shown);

    // Authored
    eng::Ref<eng::GameObject> _visualRoot;
    bool _hideVisualOnDeath = true;
    eng::Ref<game::Actor> _actor;
    std::vector<eng::AssetRef<eng::GameObject>> _visuals;  ///< One visual template per skin index.

    // Run time
    eng::ObservableValue<eng::Ref<ActorVisualBase>> _actorVisual;
};

}  // namespace game
