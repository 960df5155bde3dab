/*
 * Clones the tile template once per item, spreads the clones over a grid by anchors, and answers
 * from the tiles whether the page has anything left to buy. CreateItems builds the tiles, after
 * which UpdateItems and CanUnlock work on the stored references and skip those that have become
 * empty.
 */
#include "game/shop/ShopPanel.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ShopUnlockCharItem.h"

namespace game {

void ShopPanel::Reflect(eng::Fields& f) {
    f("_itemTemplate", _itemTemplate);
    f("_columns", _columns);
    f("_rows", _rows);
    f("_cellPadding", _cellPadding);
}

void ShopPanel::CreateItems(const std::vector<const ShopItemSetting*>& items) {
    for (const ShopItemSetting* item : items) {
        if (item) CreateShopItem(*item, item->ViewData.Get());
    }
    // Hidden only after the cloning; each clone is switched on by itself in CreateShopItem.
    if (ShopUnlockCharItem* tile = _itemTemplate.Get()) tile->GameObject().SetActive(false);
}

ShopUnlockCharItem* ShopPanel::CreateShopItem(const ShopItemSetting& setting,
                                              const ViewConfigData* viewData) {
    ShopUnlockCharItem* prototype = _itemTemplate.Get();
    if (!prototype) return nullptr;
    eng::GameObject* copy = eng::Instantiate(prototype->GameObject(), prototype->Transform().Parent());
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* tile = copy->GetComponent<ShopUnlockCharItem>();
    if (!tile) return nullptr;
    // _items has not grown yet, so its size is this tile's index: the first tile gets cell 0.
    PlaceInCell(*tile, static_cast<int>(_items.size()));
    _items.emplace_back(tile);
    tile->Setup(setting.Name, viewData);
    tile->UpdateItem();
    tile->SetIcons(setting);
    return tile;
}

void ShopPanel::PlaceInCell(ShopUnlockCharItem& tile, int index) const {
    auto* rect = tile.GameObject().GetComponent<eng::RectTransform>();
    if (!rect) return;
    const int columns = std::max(1, _columns);
    const int rows = std::max(1, _rows);
    const float pad = std::clamp(_cellPadding, 0.0f, 0.5f);
    const float width = 1.0f / static_cast<float>(columns), height = 1.0f / static_cast<float>(rows);
    // Rows run from the top down. In a 2 by 2 grid with padding 0.03, index 3 is column 1, row 1,
    // and its anchors span x 0.515 to 0.985 and y 0.015 to 0.485. Index 4 falls in row 2, below
    // the panel.
    const int column = index % columns, row = index / columns;
    const float left = static_cast<float>(column) * width, top = 1.0f - static_cast<float>(row) * height;
    rect->SetAnchors({left + pad * width, top - height + pad * height},
                     {left + width - pad * width, top - pad * height});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void ShopPanel::UpdateItems() {
    for (const eng::Ref<ShopUnlockCharItem>& item : _items)
        if (ShopUnlockCharItem* tile = item.Get()) tile->UpdateItem();
}

bool ShopPanel::CanUnlock() const {
    return std::any_of(_items.begin(), _items.end(), [](const eng::Ref<ShopUnlockCharItem>& item) {
        const ShopUnlockCharItem* tile = item.Get();
        return tile && tile->HasViewData() && !tile->IsUnlocked();
    });
}

}  // namespace game
