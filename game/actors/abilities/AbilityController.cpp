/*
 * Two subscription groups split the controller's lifetimes: one holds what lasts as long as the
 * component, the other the missile-hit feed that is renewed with each change of the setting. Such
 * a change runs through OnAbilityEnabled, which builds or drops the ability. Hits then reach its
 * Charge through a subscription, while Update turns touches into events on the tap stream.
 * MakeDamageInRange is the way back out: it strikes what the combat manager finds around the
 * owner.
 */
#include "game/actors/abilities/AbilityController.h"

#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/actors/abilities/AbilityBase.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {

void AbilityController::Reflect(eng::Fields& f) {
    f("_abilityTemplate", _abilityTemplate);
    f("_actor", _actor);
    f("_touchTime", _touchTime);
}

void AbilityController::OnCreate() {
    if (!_actor) _actor.Reset(GameObject().GetComponent<Actor>());
    _gameManager.Reset(GameManager::Instance());
    if (Actor* owner = _actor.Get()) {
        // A soldier's new life starts with an empty charge.
        owner->OnBeforeRentFromPoolAsObservable()
            .Subscribe([this] {
                if (AbilityBase* ability = _currentAbility.Value().Get()) ability->ResetCharge();
                // A press held over from the last life is forgotten; if the finger is still down,
                // the next Update starts timing it afresh.
                _wasTouched = false;
            })
            .AddTo(_compositeDisposable);
    }
    if (GameModel* model = GameModel::Instance()) {
        model->GetBoolParam(GameParams::AbilityEnabled)
            .Subscribe([this](const bool& enabled) { OnAbilityEnabled(enabled); })
            .AddTo(_compositeDisposable);
    }
}

void AbilityController::OnAbilityEnabled(bool enabled) {
    // Cleared before either path, so a repeated enabling can't leave two hit subscriptions that
    // would charge the ability twice per hit.
    _playerCompositeDisposable.Clear();
    if (!enabled) {
        DropAbility();
        return;
    }
    eng::GameObject* abilityTemplate = _abilityTemplate.Get();
    if (!abilityTemplate) return;
    DropAbility();  // an enabling while one is held replaces it
    eng::GameObject* object = eng::Instantiate(*abilityTemplate, &Transform());
    AbilityBase* ability = object ? object->GetComponent<AbilityBase>() : nullptr;
    if (!ability) {
        eng::Fail("AbilityController", "the template '" + abilityTemplate->Name() + "' has no AbilityBase",
                  "no ability is made");
        if (object) eng::Destroy(object);
        return;
    }
    // Bound before it is published, so whoever watches the current ability receives one that
    // already has its controller.
    ability->Init(*this);
    _currentAbility.SetValue(ability);
    Player* player = dynamic_cast<Player*>(_actor.Get());
    // Missile hits come from a Player only; with another kind of owner the ability is kept but
    // hits do not charge it.
    if (!player) return;
    player->OnMyMissileHitAsObservable()
        .Subscribe([this](const int& damage) {
            if (AbilityBase* held = _currentAbility.Value().Get()) held->Charge(damage);
        })
        .AddTo(_playerCompositeDisposable);
}

void AbilityController::DropAbility() {
    // Taken before the value is emptied, since the object to destroy could not be reached
    // afterwards.
    AbilityBase* ability = _currentAbility.Value().Get();
    // Forgotten before it goes, so no one reads a dying ability as the one in hand.
    _currentAbility.SetValue(nullptr);
    if (ability) eng::Destroy(&ability->GameObject());
}

void AbilityController::Update() {
    DetectTap();
}

void AbilityController::DetectTap() {
    const bool pressed = eng::Input::TouchCount() > 0;
    // Only the change between no touch and some touch counts, so a second finger neither restarts
    // the timing nor ends the press.
    if (pressed && !_wasTouched) {
        _wasTouched = true;
        _clickTime = eng::Time::RealTime();
    } else if (!pressed && _wasTouched) {
        _wasTouched = false;
        // With the default 0.5 s, a press begun at 10.0 and released at 10.4 is a tap, one
        // released at 10.6 is not.
        if (eng::Time::RealTime() - _clickTime <= _touchTime) _onAbilityUse.Publish();
    }
}

CombatManager* AbilityController::Combat() {
    // Asked for on first use and again whenever the reference is empty, so a combat manager that
    // appears later is still found.
    if (!_combatManager) {
        if (GameManager* manager = _gameManager.Get()) _combatManager.Reset(manager->GetCombatManager());
    }
    return _combatManager.Get();
}

void AbilityController::MakeDamageInRange(float range, int damage) {
    Actor* owner = _actor.Get();
    CombatManager* combat = Combat();
    if (!owner || !combat || damage <= 0) return;
    // Held by reference and re-checked one by one: a hit that kills (or blows up a barrel) takes
    // targets out of the live lists, and none of the others may be skipped or hit when gone.
    std::vector<eng::Ref<IDamageReceiver>> targets;
    for (IDamageReceiver* target : combat->GetTargetsInRange(*owner, range, true, false)) {
        if (target) targets.emplace_back(target);
    }
    // Read once, so every hit of one release is directed away from the same point.
    const eng::Vector3 origin = Transform().Position();
    for (const eng::Ref<IDamageReceiver>& ref : targets) {
        IDamageReceiver* target = ref.Get();
        if (!target || target->IsDead()) continue;
        const eng::Vector3 pos = target->GetWorldPos();
        target->MakeDamage(damage, pos, (pos - origin).Normalized());
    }
}

void AbilityController::OnDestroy() {
    _playerCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

}  // namespace game
