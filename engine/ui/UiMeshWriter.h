#pragma once
// Appends one graphic after another to a canvas's UiDrawList: graphics emit geometry in their
// local space (pivot origin, y up) and the writer maps it to window pixels, applies the colour,
// and starts a new command whenever the clip rectangle changes.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Font;
class UiAtlas;

/// A vertex of local geometry before it is placed on screen.
struct UiMeshVertex {
    Vector2 position;  ///< Local units of the graphic.
    Vector2 uv;
};

/// Keeps the part of a convex polygon where a*x + b*y + c >= 0; uv is interpolated along the cut.
void ClipPolygon(std::vector<UiMeshVertex>& polygon, float a, float b, float c);

/// The fonts text can use, owned by the UiSystem.
struct UiFonts {
    const Font* regular = nullptr;  ///< nullptr when the font file could not be read.
    const Font* bold = nullptr;     ///< Falls back to regular.
};

class UiMeshWriter {
public:
    UiMeshWriter(UiDrawList& list, UiAtlas& atlas, UiFonts fonts, Rect screen);

    /// Where the next graphic sits, its final colour (tint and group alpha applied) and its clip.
    void Begin(const UiAffine& transform, const Color& color, const Rect& clip);

    /// The texture the following geometry samples (nullptr: the atlas, the default). The texture
    /// must stay alive until the list is drawn.
    void SetTexture(const UiTexture* texture) { _texture = texture; }
    /// An axis-aligned local quad; uv.y goes with the quad's bottom edge.
    void AddQuad(const Rect& local, const Rect& uv);
    /// A quad whose texture rows run top to bottom (glyphs): uv.y goes with the top edge.
    void AddQuadFlippedV(const Rect& local, const Rect& uv);
    /// A convex polygon in local space, as a triangle fan.
    void AddConvex(const std::vector<UiMeshVertex>& polygon);

    UiAtlas& Atlas() { return _atlas; }
    const UiFonts& Fonts() const { return _fonts; }
    const UiAffine& Transform() const { return _transform; }
    const Rect& Screen() const { return _screen; }

private:
    void EnsureCommand();

    UiDrawList& _list;
    UiAtlas& _atlas;
    UiFonts _fonts;
    Rect _screen;
    UiAffine _transform;
    Color _color = Color::White();
    Rect _clip;
    const UiTexture* _texture = nullptr;
};

}  // namespace eng
