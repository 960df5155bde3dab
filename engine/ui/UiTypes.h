#pragma once
// Registers the UI components (RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask2D, Image,
// Text, Button, Toggle, Slider, ScrollRect, EventTrigger, LayoutGroup) and their bindable methods with the
// type registry. Call once at start-up; repeated calls are harmless.

namespace eng {

void RegisterUiTypes();

}  // namespace eng
