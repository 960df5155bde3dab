#include "game/services/PlaySoundOnClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void PlaySoundOnClick::OnCreate() {
    _loop = false;  // a click never starts music
    if (eng::Button* button = GameObject().GetComponent<eng::Button>())
        button->OnClick().Subscribe([this] { Play(); }).AddTo(_subscriptions);
}

}  // namespace game
