#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

void RegisterRenderTypes() {
    TypeRegistry::Component<Camera>("Camera");
    TypeRegistry::Component<Light>("Light");
    TypeRegistry::Component<MeshFilter>("MeshFilter");
    TypeRegistry::Component<MeshRenderer>("MeshRenderer");
    TypeRegistry::Component<LineRenderer>("LineRenderer");
    TypeRegistry::Component<TrailRenderer>("TrailRenderer");
    TypeRegistry::Component<ParticleSystem>("ParticleSystem");
    TypeRegistry::Component<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Component<BlobShadow>("BlobShadow");
    TypeRegistry::Config<Material>("Material");
    TypeRegistry::Config<MeshDescription>("MeshDescription");

    TypeRegistry::Method<ParticleSystem>("Play", &ParticleSystem::Play);
    TypeRegistry::Method<ParticleSystem>("Stop", &ParticleSystem::Stop);
    TypeRegistry::Method<ParticleSystem>("StopAndClear", &ParticleSystem::StopAndClear);
    TypeRegistry::Method<ParticleSystem>("Clear", &ParticleSystem::Clear);
    TypeRegistry::Method<TrailRenderer>("Clear", &TrailRenderer::Clear);
}

}  // namespace eng
