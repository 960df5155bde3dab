/*
 * Builds key-to-template maps from two authored item lists and answers look-ups from them. Every
 * look-up goes through Init(), which does its work once and then returns at once until an edit
 * resets _built. Items may therefore be added without any checking, since bad or repeated ones are
 * reported when the maps are built. What a look-up returns is a pointer to the template itself,
 * not a copy of it.
 */
#include "game/world/LevelObjectsConfig.h"

#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kOwner = "LevelObjects config";

}  // namespace

void LevelObjectsConfig::Reflect(eng::Fields& f) {
    f("_levelObjectsFolders", _levelObjectsFolders);
    f("_levelObjects", _levelObjects);
    f("_enemiesFolders", _enemiesFolders);
    f("_enemies", _enemies);
}

void LevelObjectsConfig::Init() {
    if (_built) return;
    // Set whatever happens to the items below, so a bad item is reported once per build and not
    // again on every look-up.
    _built = true;
    for (size_t i = 0; i < _levelObjects.size(); ++i) {
        const LevelObjectConfigItem& item = _levelObjects[i];
        const std::string label = "item " + std::to_string(i);
        if (item.Id.empty() || item.Name.empty()) {
            // Id is tested first, so an item lacking both is reported as having no Id.
            eng::Fail(kOwner, label + " has no " + (item.Id.empty() ? "Id" : "Name"), "skipped");
            continue;
        }
        LevelObjectBase* levelObject = item.Prototype();
        if (!levelObject) {
            // An empty id means the reference itself failed, which the reader has named already.
            eng::Fail(kOwner,
                      label + " '" + item.Id + "': " +
                          (item.Template.Id().empty()
                               ? std::string("its template did not load")
                               : "template '" + item.Template.Id() + "' has no level object on its root"),
                      "skipped; levels that place it go on without it");
            continue;
        }
        // Id and Name are registered independently. With items (a, Wall) and (a, Gate), a leads to
        // the first template, yet Gate can still be found by name.
        if (_levelObjectsGuidDb.count(item.Id)) {
            eng::Log::Error("LevelObjects config contains duplicate guid!");
        } else {
            _levelObjectsGuidDb.emplace(item.Id, levelObject);
        }
        if (_levelObjectsNameDb.count(item.Name)) {
            eng::Log::Error("LevelObjects config contains duplicate name!");
        } else {
            _levelObjectsNameDb.emplace(item.Name, levelObject);
        }
    }
    for (size_t i = 0; i < _enemies.size(); ++i) {
        const EnemyConfigItem& item = _enemies[i];
        // The enemy map holds root objects, so unlike above no component is looked for on the
        // template.
        if (item.Name.empty() || !item.Template) {
            eng::Fail(kOwner,
                      "enemy " + std::to_string(i) + " has no " + (item.Name.empty() ? "Name" : "template"),
                      "skipped");
            continue;
        }
        if (_enemiesNameDb.count(item.Name)) {
            eng::Fail(kOwner, "duplicate enemy name '" + item.Name + "' (enemy " + std::to_string(i) + ")",
                      "the first one is kept");
        } else {
            _enemiesNameDb.emplace(item.Name, item.Template.Get());
        }
    }
}

LevelObjectBase* LevelObjectsConfig::GetLevelObject(const std::string& id) {
    Init();
    // An empty id finds nothing, because Init() never stores an empty key.
    const auto it = _levelObjectsGuidDb.find(id);
    return it == _levelObjectsGuidDb.end() ? nullptr : it->second;
}

LevelObjectBase* LevelObjectsConfig::GetLevelObjectByName(const std::string& objectName) {
    Init();
    const auto it = _levelObjectsNameDb.find(objectName);
    return it == _levelObjectsNameDb.end() ? nullptr : it->second;
}

eng::GameObject* LevelObjectsConfig::GetEnemyByName(const std::string& enemyName) {
    Init();
    const auto it = _enemiesNameDb.find(enemyName);
    return it == _enemiesNameDb.end() ? nullptr : it->second;
}

std::optional<std::string> LevelObjectsConfig::GetLevelObjectId(const LevelObjectBase* levelObject) {
    Init();
    if (!levelObject) return std::nullopt;
    // In list order, so the answer does not depend on how the map sorts its keys.
    for (const LevelObjectConfigItem& item : _levelObjects) {
        // Checking the map as well guarantees that a returned Id leads back to levelObject. With
        // items (a, T1) and (a, T2), asking for T2 finds T1 under a and gives nullopt.
        const auto it = _levelObjectsGuidDb.find(item.Id);
        if (it != _levelObjectsGuidDb.end() && it->second == levelObject) return item.Id;
    }
    return std::nullopt;
}

// The two folder lists are kept, so the templates can be gathered again from the same places.
void LevelObjectsConfig::Clear() {
    _levelObjects.clear();
    _enemies.clear();
    _levelObjectsGuidDb.clear();
    _levelObjectsNameDb.clear();
    _enemiesNameDb.clear();
    _built = false;
}

void LevelObjectsConfig::AddLevelObject(const std::string& id, LevelObjectBase& levelObject) {
    const std::string name = levelObject.GameObject().Name();
    _levelObjects.push_back({id, name, eng::AssetRef<eng::GameObject>(name, &levelObject.GameObject())});
    _built = false;
    _levelObjectsGuidDb.clear();
    _levelObjectsNameDb.clear();
}

// The id is stored with the item, but enemy look-ups go by the template's name alone.
void LevelObjectsConfig::AddEnemy(const std::string& id, eng::GameObject& enemyTemplate) {
    _enemies.push_back(
        {id, enemyTemplate.Name(), eng::AssetRef<eng::GameObject>(enemyTemplate.Name(), &enemyTemplate)});
    _built = false;
    _enemiesNameDb.clear();
}

}  // namespace game
