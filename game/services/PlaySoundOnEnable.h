// Plays its clip whenever it becomes enabled; optionally stops that music when disabled.
#pragma once

#include "game/services/PlaySoundBase.h"

namespace game {

class PlaySoundOnEnable : public PlaySoundBase {
public:
    void Reflect(eng::Fields& f) override;
    void OnEnable() override { Play(); }
    void OnDisable() override;

private:
    bool _stopOnDisable = false;
};

}  // namespace game
