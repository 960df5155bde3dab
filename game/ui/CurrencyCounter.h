// A wallet counter of the HUD: soft currency or keys, optionally hidden at zero, and the spot
// where flying currency lands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/GameStates.h"

namespace eng {
class Text;
}

namespace game {

class CurrencyCounter final : public eng::Component {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

    /// Whether the visual root is shown.
    bool IsEnabled() const;
    void SetIsEnabled(bool enabled);
    /// Where flying currency lands (this object when no target is authored).
    eng::Vector3 GetWorldPos() const;
    /// The counter's own object is active in the hierarchy (its screen is shown).
    bool IsVisible() const;
    CurrencyType Currency() const { return _currencyType; }

private:
    void Show(int value);

    CurrencyType _currencyType = CurrencyType::Soft;
    bool _hideOnZero = false;
    eng::Ref<eng::Text> _counterLabel;
    eng::Ref<eng::GameObject> _visualRoot;
    eng::Ref<eng::GameObject> _targetRect;
};

}  // namespace game
