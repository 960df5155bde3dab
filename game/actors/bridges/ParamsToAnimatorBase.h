// Base of the bridges that feed one observable value of the game into one
// animator parameter: the animator (this object's when unset) and the
// parameter's name.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Animator;
}

namespace game {

class ParamsToAnimatorBase : public eng::Component {
public:
    eng::Animator* Animator() const { return _animator.Get(); }
    const std::string& KeyName() const { return _keyName; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);

    eng::Ref<eng::Animator> _animator;
    std::string _keyName = "KeyName";
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
