#pragma once
// Shows the 3D models under it (its child objects with renderers) inside its rectangle, the way
// a shop tile shows an item: the renderer draws them into a picture of the rectangle's pixel size,
// framed to fill it from a fixed three-quarter angle, and the picture is drawn as part of the UI in
// hierarchy order. Renderers under a model view are drawn only by it, never by the scene's
// cameras. The picture is made again when the rectangle's size, the set of models or their
// placement changes (every frame while spinning). Headless nothing is drawn.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Fields;
class Renderer;
struct RenderView;
struct SceneLighting;

class UiModelView final : public Graphic {
public:
    /// Turn of the view around the models' vertical axis. [Units: degrees]
    float Yaw() const { return _yaw; }
    void SetYaw(float degrees) { _yaw = degrees; }
    /// Look-down angle. [Units: degrees] [Limit: -89 .. 89]
    float Pitch() const { return _pitch; }
    void SetPitch(float degrees) { _pitch = degrees; }
    /// Colour that replaces the models' shading (a locked item's silhouette); alpha 0: off.
    const Color& Silhouette() const { return _silhouette; }
    void SetSilhouette(const Color& color) { _silhouette = color; }
    /// Makes the picture again next frame.
    void SetDirty() { _dirty = true; }

    /// The renderers drawn by this view (its children's, active ones).
    std::vector<Renderer*> ModelRenderers();
    /// Whether a picture has been made and is drawn.
    bool HasPicture() const { return _hasPicture; }
    const UiTexture& Picture() const { return _picture; }
    /// How many pictures were made so far.
    int PicturesMade() const { return _picturesMade; }

    /// The view that frames every corner of the models' bounds in a width x height picture;
    /// false when there is nothing to frame.
    bool FrameModels(const std::vector<Renderer*>& renderers, int width, int height, RenderView& view,
                     SceneLighting& lighting) const;

    void Populate(UiMeshWriter& writer) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    void Receive(std::vector<uint8_t>& rgba, int width, int height);
    float Signature(const std::vector<Renderer*>& renderers) const;

    float _yaw = -30;
    float _pitch = 18;
    float _fieldOfView = 24;  ///< Vertical. [Units: degrees] [Limit: 5 .. 120]
    float _padding = 0.08f;   ///< Share of the picture kept free at each edge. [Limit: 0 .. 0.45]
    float _spinSpeed = 0;     ///< Yaw change per second, unscaled. [Units: degrees/s]
    Color _silhouette{0, 0, 0, 0};
    /// Picture pixels per screen pixel. [Limit: 0.1 .. 2]
    float _resolutionScale = 1;

    UiTexture _picture;
    bool _hasPicture = false;
    bool _dirty = true;
    bool _pending = false;
    int _picturesMade = 0;
    int _lastWidth = 0, _lastHeight = 0;
    float _lastSignature = 0;
    std::vector<Renderer*> _lastRenderers;
};

}  // namespace eng
