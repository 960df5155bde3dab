/*
 * Funnels pointer clicks and code presses through Press, which checks its conditions once, so a
 * subscriber that disables the button does not stop the bindings.
 */
#include "engine/ui/Button.h"

#include <vector>

#include "engine/core/Fields.h"

namespace eng {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Publish();
    _onClickBindings.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("onClick", static_cast<std::vector<EventBinding>&>(_onClickBindings));
}

}  // namespace eng
