/*
 * Draws a line between two points and fades it by age on top of the timed effect's life. The line
 * stays empty until SetPoints is called after renting, and it is emptied again on return.
 */
#include "game/combat/fx/TracerFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace game {

void TracerFx::OnCreate() {
    FxPoolable::OnCreate();
    _line.Reset(GameObject().GetComponentInChildren<eng::LineRenderer>(true));
    if (_line) {
        // Read once here, because the fade overwrites the line's own alpha; read on a later rent,
        // it would give the faded value.
        _startAlpha = _line->StartColor().a;
        _line->SetPositionCount(0);
    }
}

void TracerFx::SetPoints(const eng::Vector3& from, const eng::Vector3& to) {
    if (!_line) return;
    _line->SetUseWorldSpace(true);
    _line->SetPositions({from, to});
}

void TracerFx::OnAfterRentFromPool() {
    FxPoolable::OnAfterRentFromPool();
    _age = 0;
    if (_line) {
        // The previous life left the line faded, so its alpha is put back before it is drawn
        // again.
        _line->SetStartColor(_line->StartColor().WithAlpha(_startAlpha));
        _line->SetEndColor(_line->EndColor().WithAlpha(_startAlpha));
    }
}

void TracerFx::LateUpdate() {
    if (!_line) return;
    _age += eng::Time::DeltaTime();
    // A lifetime of zero or less would divide by zero below, so the fade falls back to one second.
    const float life = LifeTime() > 0 ? LifeTime() : 1.0f;
    // With a life of 3 s and an age of 0.75 s the fade is 0.75; from 3 s on it stays 0.
    const float fade = _age >= life ? 0.0f : 1.0f - _age / life;
    _line->SetStartColor(_line->StartColor().WithAlpha(_startAlpha * fade));
    _line->SetEndColor(_line->EndColor().WithAlpha(_startAlpha * fade));
}

void TracerFx::OnBeforeReturnToPool() {
    FxPoolable::OnBeforeReturnToPool();
    if (_line) _line->SetPositionCount(0);
}

}  // namespace game
