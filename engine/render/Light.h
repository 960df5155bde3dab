// The scene's directional light: colour, intensity and the ambient terms that
// light what faces away (sky ambient on faces turned up, ground ambient on faces
// turned down). It shines along its transform's forward axis. The first enabled
// light is the one used; the others are ignored.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

class RenderSystem;

class Light final : public Component {
public:
    const Color& LightColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    /// [Limit: >= 0]
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
    /// Sky ambient; also the ground ambient until that is set on its own.
    const Color& Ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }
    const Color& GroundAmbient() const { return _groundAmbient ? *_groundAmbient : _ambient; }
    void SetGroundAmbient(const Color& ambient) { _groundAmbient = ambient; }
    /// Unit direction the light travels in (world).
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    /// "color", "intensity", "ambient", "groundAmbient".
    void Reflect(Fields& f) override;

private:
    Color _color = Color::White();
    float _intensity = 1;
    Color _ambient{0.42f, 0.45f, 0.52f, 1};
    std::optional<Color> _groundAmbient;
    RenderSystem* _system = nullptr;
};

}  // namespace eng
