#pragma once
// A push button: one click per press-and-release inside it (see EventSystem), only while it is
// interactable, enabled and active. Code subscribes to OnClick(); authored bindings (methods of
// other components, by name) run after the subscribers.

#include "engine/assets/EventList.h"
#include "engine/rx/EventStream.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Fields;

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Fires once per click.
    const EventStream<>& OnClick() const { return _onClick; }
    /// The authored calls made on every click, after the stream's subscribers.
    EventList& OnClickBindings() { return _onClickBindings; }

    /// Clicks the button from code, under the same conditions as a pointer click.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void Reflect(Fields& f) override;

private:
    EventStream<> _onClick;
    EventList _onClickBindings;
};

}  // namespace eng
