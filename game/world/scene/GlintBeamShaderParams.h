// Feeds a beam material its own random phase and the time since the level
// loaded, so beams placed side by side do not flicker in step and restart
// with each level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

namespace game {

class GlintBeamShaderParams : public eng::Component {
public:
    void OnStart() override;
    void Update() override;
    void Reflect(eng::Fields& f) override { f("_renderer", _renderer); }

private:
    /// The renderer's own material copy, or nullptr when there is no renderer.
    eng::Material* Material();

    eng::Ref<eng::Renderer> _renderer;
};

}  // namespace game
