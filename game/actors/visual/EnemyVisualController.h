// An enemy's visual controller: wears the stored enemy skin, following changes
// of the setting from the first frame on.
#pragma once

#include "game/actors/visual/ActorVisualControllerBase.h"

namespace game {

class EnemyVisualController : public ActorVisualControllerBase {
public:
    int GetVisualIndex() const override;
    void OnStart() override;
};

}  // namespace game
