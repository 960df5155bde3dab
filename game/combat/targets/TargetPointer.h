// The HUD arrow for one off-screen target: its icon tells what the target is,
// and the arrow turns toward where the target lies on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ImageShape.h"

namespace eng {
class Fields;
class Image;
class RectTransform;
}  // namespace eng

namespace game {

class TargetPointer : public eng::Component {
public:
    /// The icon shown for one target id.
    struct TypeImage {
        std::string TargetType;                          ///< The target id it stands for, exactly.
        eng::ImageShape Sprite = eng::ImageShape::Star;  ///< The procedural icon.
        eng::Color Tint = eng::Color::White();

        void Reflect(eng::Fields& f);
    };

    /// Shows the icon of the first entry whose type equals id; without one the icon stays.
    void SetTargetId(const std::string& id);
    /// Points the arrow along dir, a screen direction (need not be unit; zero leaves it).
    void UpdateDir(const eng::Vector2& dir);

    void Reflect(eng::Fields& f) override;

private:
    std::vector<TypeImage> _typeImages;
    eng::Ref<eng::RectTransform> _arrowRect;
    eng::Ref<eng::Image> _iconImage;
};

}  // namespace game
