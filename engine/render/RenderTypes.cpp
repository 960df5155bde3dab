/*
 * Tells the type registry which render types exist and under which text names authored data refers
 * to them. One function does it in a single pass: component types, then plain configuration types,
 * then enums with their value names, and last the bindable methods. It keeps no state of its own.
 * The strings are independent of the C++ identifiers, so renaming a class leaves its authored name
 * alone, while editing a string changes what data must say.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

// Renderer goes in as abstract because its Collect is pure virtual, so a plain Renderer can't be
// created; the concrete kinds are registered as components.
void RegisterRenderTypes() {
    // So authored references may name any renderer: "_renderer": "ref:Visual#Renderer".
    TypeRegistry::Abstract<Renderer>("Renderer");
    TypeRegistry::Component<Camera>("Camera");
    TypeRegistry::Component<Light>("Light");
    TypeRegistry::Component<MeshFilter>("MeshFilter");
    TypeRegistry::Component<MeshRenderer>("MeshRenderer");
    TypeRegistry::Component<LineRenderer>("LineRenderer");
    TypeRegistry::Component<TrailRenderer>("TrailRenderer");
    TypeRegistry::Component<ParticleSystem>("ParticleSystem");
    TypeRegistry::Component<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Component<BlobShadow>("BlobShadow");
    // Material is configuration, not a component: a renderer points at one through its asset
    // references.
    TypeRegistry::Config<Material>("Material");
    TypeRegistry::Config<MeshDescription>("MeshDescription");

    // The pairs are spelled out by hand, so a new enumerator needs its own entry here before text
    // can name it.
    TypeRegistry::Enum<BlendMode>(
        "BlendMode",
        {{"Opaque", BlendMode::Opaque}, {"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
    TypeRegistry::Enum<CullMode>("CullMode", {{"Back", CullMode::Back}, {"Off", CullMode::Off}});
    TypeRegistry::Enum<CameraClear>("CameraClear", {{"SolidColor", CameraClear::SolidColor},
                                                    {"DepthOnly", CameraClear::DepthOnly},
                                                    {"Nothing", CameraClear::Nothing}});
    TypeRegistry::Enum<LineTextureMode>("LineTextureMode",
                                        {{"Stretch", LineTextureMode::Stretch},
                                         {"Tile", LineTextureMode::Tile},
                                         {"DistributePerSegment", LineTextureMode::DistributePerSegment},
                                         {"RepeatPerSegment", LineTextureMode::RepeatPerSegment}});
    TypeRegistry::Enum<LineAlignment>(
        "LineAlignment", {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}});
    TypeRegistry::Enum<ParticleShape>("ParticleShape", {{"Point", ParticleShape::Point},
                                                        {"Sphere", ParticleShape::Sphere},
                                                        {"Hemisphere", ParticleShape::Hemisphere},
                                                        {"Cone", ParticleShape::Cone}});
    TypeRegistry::Enum<ParticleSpace>("ParticleSpace",
                                      {{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}});

    // A method is registered under its class, which is why "Clear" can appear for both
    // ParticleSystem and TrailRenderer, each bound to its own function.
    TypeRegistry::Method<ParticleSystem>("Play", &ParticleSystem::Play);
    TypeRegistry::Method<ParticleSystem>("Stop", &ParticleSystem::Stop);
    TypeRegistry::Method<ParticleSystem>("StopAndClear", &ParticleSystem::StopAndClear);
    TypeRegistry::Method<ParticleSystem>("Clear", &ParticleSystem::Clear);
    TypeRegistry::Method<TrailRenderer>("Clear", &TrailRenderer::Clear);
}

}  // namespace eng
