// One dot of the shop's page indicator: its active look while its page is shown, its inactive
// look otherwise.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class ShopPopup;

class PageIndicator final : public eng::Component {
public:
    void Reflect(eng::Fields& f) override;
    /// Follows shopPopup's active page from now on.
    void Init(ShopPopup& shopPopup, int id);

    int Id() const { return _id; }
    bool IsActive() const { return _isActive; }

private:
    void SetActive(bool active);

    eng::Ref<eng::GameObject> _activeRoot;
    eng::Ref<eng::GameObject> _inActiveRoot;
    int _id = 0;
    bool _isActive = false;
    eng::Ref<ShopPopup> _shopPopup;
};

}  // namespace game
