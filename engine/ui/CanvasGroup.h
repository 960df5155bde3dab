#pragma once
// Fades and gates a whole UI subtree: alpha multiplies every graphic below, interactable=false
// disables every Button/Toggle/Slider below, blocksRaycasts=false lets pointers pass through it.

#include "engine/core/Component.h"

namespace eng {

class Fields;
class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    /// Ancestors' groups stop mattering below this one.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// False when an enabled group on the object or an ancestor is not interactable.
    static bool AllowsInteraction(const eng::GameObject& object);
    /// False when an enabled group on the object or an ancestor does not block raycasts.
    static bool AllowsRaycasts(const eng::GameObject& object);
    /// Product of the enabled groups' alphas on the object and its ancestors.
    static float CombinedAlpha(const eng::GameObject& object);

    void Reflect(Fields& f) override;

private:
    float _alpha = 1.0f;  ///< 0..1
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace eng
