// Draws the mesh of the MeshFilter on the same object, one material per
// submesh (the last material covers any further submeshes). Lit by default.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer("lit", BlendMode::Opaque) {}

    void Collect(const RenderView& view, RenderQueue& queue) override;
};

}  // namespace eng
