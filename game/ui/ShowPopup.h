// A button's way to open a popup: Show() (bound to the button's click) asks
// the popup manager for the popup of the template's type.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class PopupManager;

class ShowPopup : public eng::Component {
public:
    void Reflect(eng::Fields& f) override { f("_popupToShow", _popupToShow); }
    void Show();

private:
    eng::AssetRef<eng::GameObject> _popupToShow;
    eng::Ref<PopupManager> _popupManager;
};

}  // namespace game
