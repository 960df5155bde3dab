// Shows a root (hints, arrows) exactly while the session's chunk is a tutorial.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class Chunk;

class EnableIfTutorialLevel : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override { f("_enablingRoot", _enablingRoot); }

private:
    void Apply(const Chunk* chunk);

    eng::Ref<eng::GameObject> _enablingRoot;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
