// Base of everything the renderer draws: the material slots and the
// registration with the RenderSystem while enabled. Materials come from an
// asset ("material": "asset:materials/Ground"), or, without one, from the
// inline fields "shader", "color", "texture", "blend", "vertexColors", which
// name a material shared by every renderer authored the same way.
// SharedMaterial() is that shared one; Material() gives this renderer its own
// copy on first use (and from then on SharedMaterial() returns the copy).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

namespace eng {

class RenderSystem;

class Renderer : public Component {
public:
    ~Renderer() override;

    // ---- Materials ------------------------------------------------------------------------------
    /// Slot 0 as shared with other renderers (never nullptr).
    eng::Material* SharedMaterial();
    void SetSharedMaterial(std::shared_ptr<eng::Material> material);
    /// This renderer's own copy of slot 0, made on the first call.
    eng::Material* Material();
    /// This renderer's own copy of slot index (made on first use), or nullptr out of range.
    eng::Material* MaterialAt(int index);
    eng::Material* SharedMaterialAt(int index);
    int MaterialCount();
    void SetSharedMaterials(std::vector<std::shared_ptr<eng::Material>> materials);

    /// Blended renderers with a higher order draw later, whatever their depth.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Drawn only into an offscreen view (a model shown in the UI): cameras skip it.
    bool DrawnOffscreen() const { return _drawnOffscreen; }
    void SetDrawnOffscreen(bool offscreen) { _drawnOffscreen = offscreen; }

    /// Adds this frame's draws for one camera (called only when enabled and on a visible layer).
    virtual void Collect(const RenderView& view, RenderQueue& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

protected:
    /// Defaults of the inline material fields for this kind of renderer.
    Renderer(std::string shader, BlendMode blend, std::string texture = {});

    std::string _shader;
    Color _color = Color::White();
    std::string _texture;
    BlendMode _blend;
    bool _vertexColors = false;
    int _renderQueue = -1;  ///< Inline material's queue; -1: from the blend mode.
    AssetRef<eng::Material> _materialAsset;
    std::vector<AssetRef<eng::Material>> _materialAssets;  ///< More slots; [0] replaces "material".
    int _sortingOrder = 0;
    bool _drawnOffscreen = false;

private:
    void EnsureMaterials();

    std::vector<std::shared_ptr<eng::Material>> _materials;
    std::vector<bool> _ownCopy;  ///< Per slot: the material is this renderer's instance.
    bool _resolved = false;
    RenderSystem* _system = nullptr;  ///< Set while registered.
};

}  // namespace eng
