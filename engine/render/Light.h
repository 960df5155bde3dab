// The scene's directional light: colour, intensity and the ambient term that
// lights what faces away. It shines along its transform's forward axis. The
// first enabled light is the one used; the others are ignored.
#pragma once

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
    const Color& Ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }
    /// Unit direction the light travels in (world).
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    /// "color", "intensity", "ambient".
    void Reflect(Fields& f) override;

private:
    Color _color = Color::White();
    float _intensity = 1;
    Color _ambient{0.42f, 0.45f, 0.52f, 1};
    RenderSystem* _system = nullptr;
};

}  // namespace eng
