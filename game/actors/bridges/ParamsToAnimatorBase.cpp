/*
 * Finds the animator a bridge writes to and forwards typed parameter writes to it. Subscriptions
 * held in the shared group end when the component is destroyed.
 */
#include "game/actors/bridges/ParamsToAnimatorBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void ParamsToAnimatorBase::OnCreate() {
    // An animator that is already set is kept; if this object has none either, the setters below
    // do nothing.
    if (!_animator) _animator.Reset(GameObject().GetComponent<eng::Animator>());
}

void ParamsToAnimatorBase::OnDestroy() {
    _compositeDisposable.Clear();
}

void ParamsToAnimatorBase::SetInteger(const std::string& name, int value) {
    if (eng::Animator* animator = _animator.Get()) animator->SetInteger(name, value);
}

void ParamsToAnimatorBase::SetFloat(const std::string& name, float value) {
    if (eng::Animator* animator = _animator.Get()) animator->SetFloat(name, value);
}

void ParamsToAnimatorBase::SetBool(const std::string& name, bool value) {
    if (eng::Animator* animator = _animator.Get()) animator->SetBool(name, value);
}

void ParamsToAnimatorBase::Reflect(eng::Fields& f) {
    f("_animator", _animator);
    f("_keyName", _keyName);
}

}  // namespace game
