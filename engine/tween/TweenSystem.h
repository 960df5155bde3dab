// Runs every tween that is not inside a sequence, once per frame after the
// Update hooks and update-phase timers. Created on first use by the tween
// factories; game code rarely needs it directly.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenCore.h"

namespace eng {

class Object;

class TweenSystem final : public EngineSystem {
public:
    /// The current engine's system, or nullptr (with an error) when no engine runs.
    static TweenSystem* Current();

    /// Takes a new tween over; it first advances in the next frame's tween phase.
    void Add(std::shared_ptr<detail::TweenCore> tween);

    /// Kills every running tween linked to target (complete: jump to the end first). Returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    /// Kills every running tween.
    void KillAll(bool complete = false);
    /// Tweens running on their own (sequences count once).
    int ActiveCount() const;

    void AfterUpdate() override;
    /// Tweens of the old scene would outlive their targets' meaning; all are killed.
    void SceneUnloading() override;

private:
    void Prune();

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    bool _updating = false;  ///< Inside AfterUpdate's pass over _tweens.
};

}  // namespace eng
