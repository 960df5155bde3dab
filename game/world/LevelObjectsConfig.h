// The catalogue of level-object and enemy templates that chunk documents name:
// level objects by Id (or by Name when a document says so), enemies by Name.
// The look-up maps are built on the first look-up; an item without an id or
// a name, or whose template carries no level object, is left out with an
// error, and for a repeated key the first item wins (one error per repeat).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/ConfigItem.h"
#include "game/world/LevelObjectBase.h"

namespace game {

class EnemyBase;

using LevelObjectConfigItem = ConfigItem<LevelObjectBase>;
using EnemyConfigItem = ConfigItem<EnemyBase>;

class LevelObjectsConfig {
public:
    /// The template whose item Id is id, as its level object; nullptr when none (or id is empty).
    LevelObjectBase* GetLevelObject(const std::string& id);
    /// By item Name.
    LevelObjectBase* GetLevelObjectByName(const std::string& objectName);
    /// An enemy template's root by item Name; nullptr when none.
    eng::GameObject* GetEnemyByName(const std::string& enemyName);
    /// The Id of the first item whose template is levelObject; nullopt when none is.
    std::optional<std::string> GetLevelObjectId(const LevelObjectBase* levelObject);

    const std::vector<std::string>& LevelObjectsFolders() const { return _levelObjectsFolders; }
    const std::vector<std::string>& EnemiesFolders() const { return _enemiesFolders; }
    const std::vector<LevelObjectConfigItem>& LevelObjects() const { return _levelObjects; }
    const std::vector<EnemyConfigItem>& Enemies() const { return _enemies; }

    /// Empties the lists and the maps (authoring: before gathering the templates again).
    void Clear();
    /// Appends an item with that id, the template's root and the root's name as Name (authoring).
    void AddLevelObject(const std::string& id, LevelObjectBase& levelObject);
    void AddEnemy(const std::string& id, eng::GameObject& enemyTemplate);

    void Reflect(eng::Fields& f);

private:
    void Init();

    std::vector<std::string> _levelObjectsFolders;  ///< Asset folders the authoring tool gathers from.
    std::vector<LevelObjectConfigItem> _levelObjects;
    std::vector<std::string> _enemiesFolders;
    std::vector<EnemyConfigItem> _enemies;

    bool _built = false;
    // The maps point at the templates the items' AssetRefs hold. Assets live as long as the asset
    // database, and Clear() empties the maps together with the items, so they never outlive them.
    std::map<std::string, LevelObjectBase*> _levelObjectsGuidDb;
    std::map<std::string, LevelObjectBase*> _levelObjectsNameDb;
    std::map<std::string, eng::GameObject*> _enemiesNameDb;
};

}  // namespace game
