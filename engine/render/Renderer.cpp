/*
 * Resolves a renderer's material slots on first use and keeps it listed with the RenderSystem
 * while enabled. Every slot accessor goes through EnsureMaterials, which fills the slots from
 * assets or the inline fields; the setters replace slots, and MaterialAt swaps a shared material
 * for a private clone. _materials and _ownCopy run in parallel and must keep equal length.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

/// A shared_ptr that does not own: assets outlive every renderer.
std::shared_ptr<Material> Borrow(Material* asset) {
    // The aliasing constructor with an empty owner stores the pointer without a reference count,
    // so dropping the slot never deletes the asset.
    return std::shared_ptr<Material>(std::shared_ptr<Material>(), asset);
}

}  // namespace

Renderer::Renderer(std::string shader, BlendMode blend, std::string texture)
    : _shader(std::move(shader)), _texture(std::move(texture)), _blend(blend) {}

Renderer::~Renderer() = default;

void Renderer::EnsureMaterials() {
    if (_resolved) return;
    // Slots are resolved once; inline fields changed after this no longer affect them.
    _resolved = true;
    auto inlineMaterial = [this] {
        const InlineMaterialKey key{_shader, _blend, _color, _texture, _vertexColors, _renderQueue};
        Engine* engine = Engine::Current();
        return engine ? engine->GetSystem<RenderSystem>().SharedInlineMaterial(key)
                      : RenderSystem::MakeInlineMaterial(key);
    };
    _materials.clear();
    if (!_materialAssets.empty()) {
        for (const AssetRef<eng::Material>& ref : _materialAssets) {
            // An unset entry still takes a slot, filled by the inline material, so later indices
            // don't shift. Either branch leaves at least one slot, which SetSharedMaterial relies
            // on for index 0.
            _materials.push_back(ref ? Borrow(ref.Get()) : inlineMaterial());
        }
    } else {
        _materials.push_back(_materialAsset ? Borrow(_materialAsset.Get()) : inlineMaterial());
    }
    _ownCopy.assign(_materials.size(), false);
}

eng::Material* Renderer::SharedMaterial() {
    return SharedMaterialAt(0);
}

eng::Material* Renderer::SharedMaterialAt(int index) {
    EnsureMaterials();
    if (index < 0 || index >= static_cast<int>(_materials.size())) return nullptr;
    return _materials[static_cast<size_t>(index)].get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<eng::Material> material) {
    EnsureMaterials();
    if (!material) return;
    _materials[0] = std::move(material);
    _ownCopy[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<eng::Material>> materials) {
    // Nulls are removed, so later slots move down: {A, null, B} becomes slots A and B. A list with
    // nothing left changes nothing.
    std::erase(materials, nullptr);
    if (materials.empty()) return;
    // Marked resolved so a later EnsureMaterials doesn't overwrite these with the authored ones.
    _resolved = true;
    _materials = std::move(materials);
    _ownCopy.assign(_materials.size(), false);
}

eng::Material* Renderer::Material() {
    return MaterialAt(0);
}

eng::Material* Renderer::MaterialAt(int index) {
    EnsureMaterials();
    if (index < 0 || index >= static_cast<int>(_materials.size())) return nullptr;
    const auto i = static_cast<size_t>(index);
    // Cloned once per slot; setting a shared material clears the flag, so the next call clones
    // again.
    if (!_ownCopy[i]) {
        _materials[i] = _materials[i]->Clone();
        _ownCopy[i] = true;
    }
    return _materials[i].get();
}

int Renderer::MaterialCount() {
    EnsureMaterials();
    return static_cast<int>(_materials.size());
}

void Renderer::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        // Remembered so that OnDisable unregisters from the same system without asking for the
        // current engine.
        _system = &engine->GetSystem<RenderSystem>();
        _system->Register(*this);
    }
}

void Renderer::OnDisable() {
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

void Renderer::Reflect(Fields& f) {
    f("material", _materialAsset);
    f("materials", _materialAssets);
    f("shader", _shader);
    f("color", _color);
    f("texture", _texture);
    f("blend", _blend);
    f("vertexColors", _vertexColors);
    f("renderQueue", _renderQueue);
    f("sortingOrder", _sortingOrder);
}

}  // namespace eng
