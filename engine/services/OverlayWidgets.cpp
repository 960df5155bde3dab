/*
 * Builds the UI objects that the service overlays are made of. CreateCanvas makes the root, the
 * other Create functions add positioned children under a parent, and the Add functions put an
 * image, a label or a button on such an object. Each returns the new object or component for
 * further setup.
 */
#include "engine/services/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::overlay {

GameObject* CreateCanvas(const std::string& name, int sortOrder) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    // Halfway between matching width and height, so neither alone sets the scale.
    scaler->SetMatchWidthOrHeight(0.5f);
    return root;
}

GameObject* CreateElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetAnchors(anchor, anchor);
    // Pivot and anchor coincide, so the position is an offset from that point: anchor {0.5, 1}
    // with y -60 puts the top edge 60 below the parent's top.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

GameObject* CreateStretched(Transform& parent, const std::string& name) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform::Of(*object).Stretch();
    return object;
}

Image* AddImage(GameObject& object, ImageShape shape, const Color& color) {
    auto* image = object.AddComponent<Image>();
    image->SetShape(shape);
    image->SetColor(color);
    if (IsIcon(shape) || shape == ImageShape::Circle) image->SetPreserveAspect(true);
    return image;
}

Text* AddLabel(GameObject& object, const std::string& text, int fontSize, const Color& color, bool bold) {
    auto* label = object.AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    // Otherwise a label laid over a button could take the clicks meant for it.
    label->SetRaycastTarget(false);
    return label;
}

Button* AddButton(GameObject& object, Image& image) {
    auto* button = object.AddComponent<Button>();
    button->SetTargetGraphic(&image);
    return button;
}

}  // namespace eng::overlay
