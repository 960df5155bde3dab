/*
 * Reads a scene document, checks its outline at once and leaves the building to a callback that
 * the engine gets for the end of the frame. BuildScene then creates all objects, fills in their
 * fields and only after that releases them into the scene together. A failed check returns before
 * the engine is asked to replace anything, so the current scene stays.
 */
#include "engine/assets/SceneManager.h"

#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

using nlohmann::json;

}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail("SceneManager", "no engine is running", "the scene '" + std::string(name) + "' is not loaded");
        return false;
    }
    return LoadScene(*engine, engine->GetSystem<AssetDatabase>(), name);
}

bool SceneManager::LoadScene(Engine& engine, AssetDatabase& assets, std::string_view name) {
    const std::string id = "scenes/" + std::string(name);
    std::optional<json> document = assets.ReadJson(id);
    if (!document) return false;
    const std::string file = assets.FileOf(id);
    ReadContext context{file, &assets};
    if (!JsonReader::CheckObject(*document, context, "")) return false;
    // A document without "objects" is accepted and gives an empty scene.
    if (const auto objects = document->find("objects"); objects != document->end() && !objects->is_array()) {
        context.Error("objects", "expected an array, got " + JsonReader::KindOf(*objects));
        return false;
    }
    // The callback outlives this call, so it shares ownership of the document and copies file. It
    // holds assets only by reference, so the database must still exist when it runs.
    auto shared = std::make_shared<const json>(std::move(*document));
    engine.ReplaceSceneAtEndOfFrame(std::string(name), [&assets, file, shared](Scene& scene) {
        BuildScene(assets, file, *shared, scene);
    });
    return true;
}

std::string SceneManager::ActiveSceneName() {
    Engine* engine = Engine::Current();
    return engine ? engine->ActiveScene().Name() : std::string();
}

void SceneManager::BuildScene(AssetDatabase& assets, const std::string& file, const json& document,
                              Scene& scene) {
    const auto objects = document.find("objects");
    // Checked again because BuildScene is public and can be given a document that LoadScene never
    // saw.
    if (objects == document.end() || !objects->is_array()) return;

    // Every object is built under one inactive holder, so no hook runs while the
    // scene is half-built (and "ref:/Root/..." paths resolve against it); then all
    // of them become roots at once and OnCreate/OnEnable run over the whole scene
    // in execution order. The empty holder goes.
    GameObject* holder = scene.CreateObject("SceneLoader");
    holder->SetActive(false);
    std::vector<std::unique_ptr<ObjectBuilder>> builders;
    for (size_t i = 0; i < objects->size(); ++i) {
        auto builder = std::make_unique<ObjectBuilder>(assets, file, (*objects)[i],
                                                       "objects[" + std::to_string(i) + "]");
        // A builder that made no object has already logged why, and is dropped.
        if (builder->CreateUnder(holder->Transform())) builders.push_back(std::move(builder));
    }
    // A separate loop, so that fields of the first object can refer to the last one.
    for (auto& builder : builders)
        builder->ApplyFields(holder);
    // The builders point into the tree, so they go before hooks run.
    builders.clear();

    scene.AdoptChildrenAsRoots(*holder);
    Destroy(holder);
}

}  // namespace eng
