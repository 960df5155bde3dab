// The currency side of the session: booking pickups and sending their icons to the counter, and
// the scene's shop and flying-currency lookups.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/input/MovingPointsController.h"
#include "game/shop/WeaponsShopManager.h"

namespace game {

// The amount is booked before any icon is made, so the count is right even when movePointsToUi is
// false or the scene has no MovingPointsController. A currency type other than Key and Soft books
// nothing here, yet its icons are still requested.
void GameManager::CollectCurrency(int amount, const eng::Vector3& worldPos, CurrencyType currencyType,
                                  bool movePointsToUi) {
    // The middle of the screen, where the icons start when there is no camera controller or camera
    // to project worldPos with.
    eng::Vector3 viewport(0.5f, 0.5f, 0);
    if (CameraController* cameras = CameraController::Instance()) {
        if (const eng::Camera* camera = cameras->GetCamera())
            viewport = camera->WorldToViewportPoint(worldPos);
    }
    if (currencyType == CurrencyType::Key) {
        AddKeys(amount);
    } else if (currencyType == CurrencyType::Soft) {
        AddSessionSoft(amount);
        CollectSessionSoft(amount);
    }
    if (!movePointsToUi) return;
    if (MovingPointsController* points = GetMovingPointsController())
        points->CreateMovingPointsViewportPos(amount, {viewport.x, viewport.y}, currencyType);
}

// The scene is searched only while the reference is empty: a found shop is kept, a failed search
// is repeated at the next call. Callers must expect nullptr.
WeaponsShopManager* GameManager::GetWeaponsShop() {
    if (!_weaponsShop) {
        if (eng::Engine* engine = eng::Engine::Current())
            _weaponsShop.Reset(engine->ActiveScene().FindObjectOfType<WeaponsShopManager>(true));
    }
    return _weaponsShop.Get();
}

// Cached like the shop above, and nullptr without an engine or a match.
MovingPointsController* GameManager::GetMovingPointsController() {
    if (!_movingPoints) {
        if (eng::Engine* engine = eng::Engine::Current())
            _movingPoints.Reset(engine->ActiveScene().FindObjectOfType<MovingPointsController>(true));
    }
    return _movingPoints.Get();
}

}  // namespace game
