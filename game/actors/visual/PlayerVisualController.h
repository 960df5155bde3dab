// The soldier's visual controller: wears the stored player skin and changes
// body as soon as the setting changes.
#pragma once

#include "game/actors/visual/ActorVisualControllerBase.h"

namespace game {

class PlayerVisualController : public ActorVisualControllerBase {
public:
    int GetVisualIndex() const override;
    void OnCreate() override;
};

}  // namespace game
