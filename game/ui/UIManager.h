// The entry point to the scene's UI parts; each lookup is cached and searched
// again when the cached one is gone.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/FadeScreen.h"

namespace game {

class UIManager : public Singleton<UIManager> {
public:
    FadeScreen* GetFadeScreen();

private:
    eng::Ref<FadeScreen> _fadeScreen;
};

}  // namespace game
