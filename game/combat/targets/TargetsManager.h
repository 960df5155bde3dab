// The scene's list of objects the HUD points at while they are off screen (the
// boss, a crate to destroy, a goal object), in registration order. Targets add
// and remove themselves; the targets HUD mirrors the list.
#pragma once

#include "engine/rx/ObservableList.h"
#include "game/core/Singleton.h"

namespace game {

class Target;

class TargetsManager : public Singleton<TargetsManager> {
public:
    /// Registered targets; every entry is enabled and its receiver (if any) alive.
    const eng::ObservableList<Target*>& Targets() const { return _targets; }
    /// Appends target (once); ignored while the manager is being destroyed.
    void RegisterTarget(Target& target);
    /// Removes target if present; ignored while the manager is being destroyed.
    void UnregisterTarget(Target& target);

    void OnDestroy() override;

private:
    eng::ObservableList<Target*> _targets;
    bool _destroying = false;  ///< Targets torn down with the scene leave the list alone.
};

}  // namespace game
