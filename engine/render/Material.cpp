/*
 * Stores a material's shader name, blend state and named properties, and resolves texture names to
 * textures on first use. Properties sit in one small list per kind, searched by name; setters
 * update a match or append a new entry. "_Color" and "_MainTex" bypass the lists and live in their
 * own members. Texture setters go through TextureProperty, and GetTexture caches either the
 * resolved texture or the fact that the lookup failed.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// Linear search returning the first match or nullptr. The pointer aims into the vector, so adding
// to that list may invalidate it. As a template it serves const and mutable lists alike.
template <class List>
auto* FindByName(List& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void MaterialFloat::Reflect(Fields& f) {
    f("name", name);
    f("value", value);
}

void MaterialColor::Reflect(Fields& f) {
    f("name", name);
    f("value", value);
}

void MaterialVector::Reflect(Fields& f) {
    f("name", name);
    f("value", value);
}

void MaterialTexture::Reflect(Fields& f) {
    f("name", name);
    f("texture", texture);
    f("scale", scale);
    f("offset", offset);
}

// Atomic, so materials made on different threads still get distinct ids. Counting starts at 1.
uint64_t Material::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Material::Material(std::string shader, BlendMode blend) : _shader(std::move(shader)), _blend(blend) {}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy constructor copies the id as well, so the clone needs a fresh one or draws would
    // group it with the original. Textures already resolved stay shared between the two.
    copy->_id = NextId();
    copy->_name = _name + " (Instance)";
    return copy;
}

int Material::RenderQueue() const {
    // Any negative value counts as unset, not just the default -1.
    if (_renderQueue >= 0) return _renderQueue;
    return _blend == BlendMode::Opaque ? RenderQueues::kOpaque : RenderQueues::kTransparent;
}

Color Material::GetColor(const std::string& name) const {
    // The main colour is answered first, so an entry called "_Color" in the list is not consulted.
    if (name == "_Color") return _color;
    const MaterialColor* p = FindByName(_colors, name);
    return p ? p->value : Color::White();
}

void Material::SetColor(const std::string& name, const Color& color) {
    if (name == "_Color") {
        _color = color;
    } else if (MaterialColor* p = FindByName(_colors, name)) {
        p->value = color;
    } else {
        _colors.push_back({name, color});
    }
}

float Material::GetFloat(const std::string& name) const {
    const MaterialFloat* p = FindByName(_floats, name);
    return p ? p->value : 0.f;
}

void Material::SetFloat(const std::string& name, float value) {
    if (MaterialFloat* p = FindByName(_floats, name)) {
        p->value = value;
    } else {
        _floats.push_back({name, value});
    }
}

Vector3 Material::GetVector(const std::string& name) const {
    const MaterialVector* p = FindByName(_vectors, name);
    return p ? p->value : Vector3::Zero();
}

void Material::SetVector(const std::string& name, const Vector3& value) {
    if (MaterialVector* p = FindByName(_vectors, name)) {
        p->value = value;
    } else {
        _vectors.push_back({name, value});
    }
}

bool Material::HasProperty(const std::string& name) const {
    return name == "_Color" || name == "_MainTex" || FindByName(_floats, name) || FindByName(_colors, name) ||
           FindByName(_vectors, name) || FindByName(_textures, name);
}

const MaterialTexture* Material::FindTexture(const std::string& name) const {
    if (name == "_MainTex") return &_mainTexture;
    return FindByName(_textures, name);
}

MaterialTexture* Material::FindTextureMutable(const std::string& name) {
    if (name == "_MainTex") return &_mainTexture;
    return FindByName(_textures, name);
}

// Finds the property or adds it with scale one, offset zero and no texture. Use the reference at
// once: adding another texture property may reallocate the list.
MaterialTexture& Material::TextureProperty(const std::string& name) {
    if (MaterialTexture* p = FindTextureMutable(name)) return *p;
    MaterialTexture& added = _textures.emplace_back();
    // A new entry starts out named "_MainTex", so lookups would miss it without this.
    added.name = name;
    return added;
}

// Looks a name up only while nothing is resolved, the name is not empty and no earlier attempt
// failed. SetTexture and SetTextureName clear the failure and so allow another attempt.
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) {
    MaterialTexture* p = FindTextureMutable(name);
    if (!p) return nullptr;
    if (!p->resolved && !p->texture.empty() && !p->resolveFailed) {
        Engine* engine = Engine::Current();
        // With no current engine there are no registered textures to search, so only
        // Texture::Named is asked.
        p->resolved =
            engine ? engine->GetSystem<RenderSystem>().FindTexture(p->texture) : Texture::Named(p->texture);
        if (!p->resolved) {
            p->resolveFailed = true;  // logged once; drawn white
            Fail("Material \"" + _name + "\"",
                 "unknown texture \"" + p->texture + "\" (field " +
                     (p == &_mainTexture ? std::string("texture") : "textures." + p->name) + ")",
                 "drawn white");
        }
    }
    return p->resolved;
}

// The stored texture name is left as it was. Passing nullptr therefore makes the next GetTexture
// resolve that name again.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    MaterialTexture& p = TextureProperty(name);
    p.resolved = std::move(texture);
    p.resolveFailed = false;
}

void Material::SetTextureName(const std::string& name, const std::string& textureName) {
    MaterialTexture& p = TextureProperty(name);
    p.texture = textureName;
    // GetTexture skips the lookup while a texture is resolved, so the old one must go for the new
    // name to take effect.
    p.resolved.reset();
    p.resolveFailed = false;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    const MaterialTexture* p = FindTexture(name);
    return p ? p->offset : Vector2::Zero();
}

// Setting an offset or scale on an absent property creates it, after which HasProperty reports it.
void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    TextureProperty(name).offset = offset;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    const MaterialTexture* p = FindTexture(name);
    return p ? p->scale : Vector2::One();
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    TextureProperty(name).scale = scale;
}

// With scale (2, 2) and offset (0.1, 0), uv (0.5, 1) becomes (1.1, 2). An absent property leaves
// uv unchanged.
Vector2 Material::TransformUv(const std::string& name, Vector2 uv) const {
    const MaterialTexture* p = FindTexture(name);
    if (!p) return uv;
    return Vector2::Scale(uv, p->scale) + p->offset;
}

// The main texture is spread over three flat fields and its property name is not exposed. Textures
// travel by name only; resolved pointers and the id are left out.
void Material::Reflect(Fields& f) {
    f("name", _name);
    f("shader", _shader);
    f("blend", _blend);
    f("cull", _cull);
    f("renderQueue", _renderQueue);
    f("vertexColors", _vertexColors);
    f("color", _color);
    f("texture", _mainTexture.texture);
    f("textureScale", _mainTexture.scale);
    f("textureOffset", _mainTexture.offset);
    f("floats", _floats);
    f("colors", _colors);
    f("vectors", _vectors);
    f("textures", _textures);
}

}  // namespace eng
