/*
 * Drives a pointer's icon and arrow through authored references, and each setter does nothing when
 * its widget is missing.
 */
#include "game/combat/targets/TargetPointer.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TargetPointer::TypeImage::Reflect(eng::Fields& f) {
    f("TargetType", TargetType);
    f("Sprite", Sprite);
    f("Tint", Tint);
}

void TargetPointer::Reflect(eng::Fields& f) {
    f("_typeImages", _typeImages);
    f("_arrowRect", _arrowRect);
    f("_iconImage", _iconImage);
}

void TargetPointer::SetTargetId(const std::string& id) {
    eng::Image* icon = _iconImage.Get();
    if (!icon) return;
    for (const TypeImage& entry : _typeImages) {
        // The first match ends the search, so a second entry with the same type is never used.
        if (entry.TargetType != id) continue;
        icon->SetShape(entry.Sprite);
        icon->SetColor(entry.Tint);
        return;
    }
}

void TargetPointer::UpdateDir(const eng::Vector2& dir) {
    eng::RectTransform* arrow = _arrowRect.Get();
    // A zero direction gives the rotation no up axis. Length is irrelevant: (5, 0) and (1, 0) both
    // lay the arrow's up axis along screen right.
    if (!arrow || dir.SqrMagnitude() <= 0) return;
    // Facing the viewer with its up axis along the screen direction.
    arrow->Transform().SetRotation(eng::Quaternion::LookRotation(eng::Vector3::Back(), {dir.x, dir.y, 0}));
}

}  // namespace game
