/*
 * Searches the active scene for the skins shop on first use; while none is found, each call
 * searches again.
 */
#include "game/shop/SkinsShopPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game {

ShopManager* SkinsShopPopup::GetShopManager() {
    if (!_skinsShop) {
        if (eng::Engine* engine = eng::Engine::Current())
            _skinsShop.Reset(engine->ActiveScene().FindObjectOfType<SkinsShopManager>(true));
    }
    return _skinsShop.Get();
}

}  // namespace game
