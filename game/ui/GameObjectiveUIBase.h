// A goal counter of the HUD: shown only for a chunk whose goal is this counter's, it reads
// "goals left / goals total" and re-binds whenever the session's current chunk changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/GoalTypes.h"

namespace eng {
class Text;
}

namespace game {

class Chunk;

class GameObjectiveUIBase : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    GoalTypes GoalType() const { return _goalType; }
    bool IsRootShown() const;
    /// "4 / 7".
    static std::string FormatCount(int value, int total);

protected:
    /// Called with every value of the current chunk (nullptr: none).
    virtual void ActivateRoot(Chunk* chunk);
    void SetRootActive(bool active);
    void SetCounterText(const std::string& text);

    GoalTypes _goalType = GoalTypes::Kill;
    eng::Ref<eng::GameObject> _root;
    eng::Ref<eng::Text> _objectivesCounter;
    eng::SubscriptionGroup _goalCompositeDisposable;  ///< The current chunk's values.
};

}  // namespace game
