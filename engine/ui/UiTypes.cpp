/*
 * Fills the type registry in two passes: first the component types, each under a string name, then
 * the member functions that events can call by name. The names are written out separately from the
 * C++ identifiers, so renaming a class or method leaves its registered name as it was until the
 * string is edited too.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModelView.h"

namespace eng {

void RegisterUiTypes() {
    TypeRegistry::Component<RectTransform>("RectTransform");
    TypeRegistry::Component<Canvas>("Canvas");
    TypeRegistry::Component<CanvasScaler>("CanvasScaler");
    TypeRegistry::Component<CanvasGroup>("CanvasGroup");
    TypeRegistry::Component<RectMask2D>("RectMask2D");
    TypeRegistry::Component<Image>("Image");
    TypeRegistry::Component<UiModelView>("UiModelView");
    TypeRegistry::Component<Text>("Text");
    TypeRegistry::Component<Button>("Button");
    TypeRegistry::Component<Toggle>("Toggle");
    TypeRegistry::Component<Slider>("Slider");
    TypeRegistry::Component<ScrollRect>("ScrollRect");
    TypeRegistry::Component<EventTrigger>("EventTrigger");
    TypeRegistry::Component<LayoutGroup>("LayoutGroup");
    // Bindable from authored events (a button's click list, animation events).
    TypeRegistry::Method<Button>("Press", &Button::Press);
    // Name and member pointer are separate arguments and the compiler does not check that they
    // agree: a mismatched pair builds and calls the wrong method. An overload added to one of
    // these methods can make its address ambiguous here.
    TypeRegistry::Method<Text>("SetText", &Text::SetText);
    TypeRegistry::Method<Image>("SetFillAmount", &Image::SetFillAmount);
    TypeRegistry::Method<Slider>("SetValue", &Slider::SetValue);
    TypeRegistry::Method<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
    // The two axes differ only in one word of name and pointer, so keep each pair matched.
    TypeRegistry::Method<ScrollRect>("SetHorizontalNormalizedPosition",
                                     &ScrollRect::SetHorizontalNormalizedPosition);
    TypeRegistry::Method<ScrollRect>("SetVerticalNormalizedPosition",
                                     &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace eng
