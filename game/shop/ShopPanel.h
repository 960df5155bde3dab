// One page of the shop: its tiles, laid out in a grid of equal cells across the page.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/shop/ShopItemSetting.h"

namespace game {

class ShopUnlockCharItem;

class ShopPanel final : public eng::Component {
public:
    void Reflect(eng::Fields& f) override;

    /// One tile per item, cloned beside the tile template, in list order; hides the template.
    void CreateItems(const std::vector<const ShopItemSetting*>& items);
    ShopUnlockCharItem* CreateShopItem(const ShopItemSetting& setting, const ViewConfigData* viewData);
    void UpdateItems();
    /// Some tile of the page is still for sale.
    bool CanUnlock() const;
    const std::vector<eng::Ref<ShopUnlockCharItem>>& Items() const { return _items; }

    int PanelId = 0;

private:
    /// Anchors tile index into its cell of the grid.
    void PlaceInCell(ShopUnlockCharItem& tile, int index) const;

    eng::Ref<ShopUnlockCharItem> _itemTemplate;
    /// Tiles per row. [Limit: >= 1]
    int _columns = 2;
    /// Rows of the grid (more tiles than cells go on below). [Limit: >= 1]
    int _rows = 2;
    /// Share of a cell left free around its tile on each side. [Limit: 0 .. 0.5]
    float _cellPadding = 0.03f;
    std::vector<eng::Ref<ShopUnlockCharItem>> _items;
};

}  // namespace game
