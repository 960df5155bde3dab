// Small builders for the service overlays (ads, banner, rate-us): a root canvas laid out for the
// 1080 x 1920 reference screen and drawn above the game's own UI, and plain UI elements in it.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ImageShape.h"

namespace eng {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

namespace overlay {

/// Sort order of service overlays: above any canvas the game authors.
inline constexpr int kSortOrder = 30000;

/// A new root object with a Canvas and a CanvasScaler in the current scene.
GameObject* CreateCanvas(const std::string& name, int sortOrder = kSortOrder);
/// A UI element under parent: anchors (fractions of the parent), pivot at the anchor point,
/// position offset and size in reference pixels.
GameObject* CreateElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size);
/// A UI element covering its parent.
GameObject* CreateStretched(Transform& parent, const std::string& name);
Image* AddImage(GameObject& object, ImageShape shape, const Color& color);
Text* AddLabel(GameObject& object, const std::string& text, int fontSize, const Color& color,
               bool bold = false);
/// A button whose tint goes to image.
Button* AddButton(GameObject& object, Image& image);

}  // namespace overlay
}  // namespace eng
