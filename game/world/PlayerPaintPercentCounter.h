// Shows how much of the current soldier is still unpainted by hits, as
// "75.0%", on whichever of its two labels is present.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Text;
}

namespace game {

class Actor;

class PlayerPaintPercentCounter : public eng::Component {
public:
    /// The unpainted share of a painted share p (0..1): 100 - round(p x 100), then "%".
    static std::string Format(float paintPercent);
    /// Follows actor's paint percent (nullptr: nobody).
    void Follow(Actor* actor);
    /// The text shown now.
    std::string Shown() const;

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Show(const std::string& text);

    eng::Ref<eng::Text> _textLabel;
    eng::Ref<eng::Text> _richTextLabel;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _playerCompositeDisposable;
};

}  // namespace game
