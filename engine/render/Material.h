// How a surface is shaded: a shader by name ("lit", "unlit" or one registered
// with the renderer), a blend mode, the main colour and texture, and named
// shader properties (floats, colours, vectors, textures with scale and
// offset). A property whose name matches a uniform of the shader reaches it;
// "_Color" and "_MainTex" are the main colour and texture.
// Materials are shared between renderers; Renderer::Material() makes a
// renderer its own copy before it is changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace eng {

class Fields;

enum class BlendMode {
    Opaque,    ///< No blending, writes depth.
    Alpha,     ///< Straight alpha over what is behind; sorted back to front.
    Additive,  ///< Adds colour * alpha; sorted back to front.
};

enum class CullMode { Back, Off };

/// Render queue bands: lower draws first. Queues from kQueueTransparentFrom up are sorted back
/// to front; below they are grouped by material.
struct RenderQueues {
    static constexpr int kOpaque = 2000;
    static constexpr int kShadows = 2500;  ///< Blob shadows: after opaque ground, before glass.
    static constexpr int kTransparent = 3000;
    static constexpr int kTransparentFrom = 2500;
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    void Reflect(Fields& f);
};

struct MaterialColor {
    std::string name;
    Color value = Color::White();
    void Reflect(Fields& f);
};

struct MaterialVector {
    std::string name;
    Vector3 value;
    void Reflect(Fields& f);
};

struct MaterialTexture {
    std::string name = "_MainTex";
    std::string texture;  ///< A procedural name (Texture::Named) or one registered with the renderer.
    Vector2 scale = Vector2::One();
    Vector2 offset = Vector2::Zero();
    std::shared_ptr<Texture> resolved;  ///< Set by SetTexture or on first use of `texture`.
    bool resolveFailed = false;
    void Reflect(Fields& f);
};

class Material {
public:
    Material() = default;
    explicit Material(std::string shader, BlendMode blend = BlendMode::Opaque);

    /// A copy to change without touching the original (named "<name> (Instance)").
    std::shared_ptr<Material> Clone() const;

    /// Unique per material made (a clone gets its own), in the order they were made: draws are
    /// grouped by it, so the order of equal-depth draws does not depend on heap addresses.
    uint64_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }
    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode blend) { _blend = blend; }
    CullMode Cull() const { return _cull; }
    void SetCull(CullMode cull) { _cull = cull; }
    bool VertexColors() const { return _vertexColors; }
    void SetVertexColors(bool on) { _vertexColors = on; }
    /// Explicit queue, or the blend mode's band (opaque 2000, blended 3000).
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool IsTransparent() const { return RenderQueue() >= RenderQueues::kTransparentFrom; }

    // ---- Named properties -----------------------------------------------------------------------
    /// "_Color" is the main colour; other names read their colour property (white when absent).
    Color GetColor(const std::string& name = "_Color") const;
    void SetColor(const std::string& name, const Color& color);
    void SetColor(const Color& color) { SetColor("_Color", color); }
    /// 0 when absent.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    Vector3 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vector3& value);
    /// True when a property (of any kind) of this name is set, or for "_Color" and "_MainTex".
    bool HasProperty(const std::string& name) const;

    // ---- Textures -------------------------------------------------------------------------------
    /// The texture of a texture property (resolving its name on first use), or nullptr (white).
    std::shared_ptr<Texture> GetTexture(const std::string& name = "_MainTex");
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    /// By name: procedural or registered with the renderer.
    void SetTextureName(const std::string& name, const std::string& textureName);
    Vector2 GetTextureOffset(const std::string& name = "_MainTex") const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureScale(const std::string& name = "_MainTex") const;
    void SetTextureScale(const std::string& name, Vector2 scale);
    /// uv * scale + offset of that texture property: what the shader samples.
    Vector2 TransformUv(const std::string& name, Vector2 uv) const;

    const std::vector<MaterialFloat>& Floats() const { return _floats; }
    const std::vector<MaterialColor>& Colors() const { return _colors; }
    const std::vector<MaterialVector>& Vectors() const { return _vectors; }
    /// The "_MainTex" property.
    const MaterialTexture& MainTexture() const { return _mainTexture; }
    /// Texture properties other than "_MainTex".
    const std::vector<MaterialTexture>& Textures() const { return _textures; }
    const MaterialTexture* FindTexture(const std::string& name) const;

    /// Authored fields: "shader", "blend" (0 opaque, 1 alpha, 2 additive), "cull" (0 back, 1 off),
    /// "renderQueue" (-1: from blend), "vertexColors", "color", "texture", "textureScale",
    /// "textureOffset", "floats", "colors", "vectors", "textures" (further texture properties).
    void Reflect(Fields& f);

private:
    MaterialTexture* FindTextureMutable(const std::string& name);
    MaterialTexture& TextureProperty(const std::string& name);

    static uint64_t NextId();

    uint64_t _id = NextId();
    std::string _name = "Material";
    std::string _shader = "lit";
    BlendMode _blend = BlendMode::Opaque;
    CullMode _cull = CullMode::Back;
    int _renderQueue = -1;
    bool _vertexColors = false;
    Color _color = Color::White();
    std::vector<MaterialFloat> _floats;
    std::vector<MaterialColor> _colors;
    std::vector<MaterialVector> _vectors;
    MaterialTexture _mainTexture;
    std::vector<MaterialTexture> _textures;
};

}  // namespace eng
