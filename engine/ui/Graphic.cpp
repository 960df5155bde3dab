/*
 * Connects a graphic to the RectTransform on its object and to its root canvas, looking both up on
 * each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(GameObject());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::RootCanvasOf(GameObject());
}

void Graphic::OnCreate() {
    RectTransform::Of(GameObject());
}

void Graphic::Reflect(Fields& f) {
    f("color", _color);
    // Tint is left out because it is run-time state.
    f("raycastTarget", _raycastTarget);
}

}  // namespace eng
