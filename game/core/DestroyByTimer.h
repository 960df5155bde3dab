// Destroys its own object once its life time of scaled game time has passed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class DestroyByTimer : public eng::Component {
public:
    void LateUpdate() override;
    void Reflect(eng::Fields& f) override { f("_lifeTime", _lifeTime); }

private:
    float _lifeTime = 3;  ///< Seconds of scaled game time. [Limit: >= 0]
    float _lifeTimeElapsed = 0;
};

}  // namespace game
