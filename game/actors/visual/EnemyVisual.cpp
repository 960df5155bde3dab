/*
 * Compares the height of the hips with the water line in FixedUpdate and rents a splash effect the
 * first time they reach it. _wasSplash holds that event until OnBeforeRentFromPool clears it,
 * which gives each rent of the body one splash.
 */
#include "game/actors/visual/EnemyVisual.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/core/Pool.h"

namespace game {

void EnemyVisual::OnCreate() {
    ActorVisualBase::OnCreate();
    if (const eng::Transform* hips = _hips.Get()) {
        _hipsPosition = hips->LocalPosition();
        _hipsRotation = hips->LocalRotation();
    }
}

void EnemyVisual::OnBeforeRentFromPool() {
    _wasSplash = false;
    ActorVisualBase::OnBeforeRentFromPool();
}

void EnemyVisual::FixedUpdate() {
    const eng::Transform* hips = _hips.Get();
    if (_wasSplash || !hips || hips->Position().y > _waterYCoordinates) return;
    // Set before the template and the pool are checked, so WasSplash reports the contact even when
    // no effect can be shown.
    _wasSplash = true;
    eng::GameObject* fxTemplate = _waterSplashFxTemplate.Get();
    Pool* pool = Pool::Instance();
    if (!fxTemplate || !pool) return;
    if (PoolableObject* fx = pool->CreateObject(fxTemplate->GetComponent<PoolableObject>(), nullptr,
                                                hips->Position(), eng::Quaternion::Identity()))
        fx->InitializationFinished();
}

void EnemyVisual::Reflect(eng::Fields& f) {
    ActorVisualBase::Reflect(f);
    f("hips", _hips);
    f("_waterYCoordinates", _waterYCoordinates);
    f("_waterSplashFxTemplate", _waterSplashFxTemplate);
}

}  // namespace game
