// Builds a test object tree from an inline JSON description through the
// asset builder, so authored fields and references are set the way templates
// set them, then adds it to the scene (its creation hooks run there).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"

namespace game::testing {

inline void UsePhysicsLayerNames(eng::AssetDatabase& assets) {
    assets.SetLayerResolver([](std::string_view name) -> std::optional<int> {
        const int layer = eng::PhysicsLayers::NameToLayer(name);
        return layer < 0 ? std::nullopt : std::optional<int>(layer);
    });
}

/// The built tree, outside any scene (a template's prototype: no hook runs on it); nullptr (and
/// a test failure) on errors.
inline std::unique_ptr<eng::GameObject> BuildDetached(eng::AssetDatabase& assets,
                                                      const nlohmann::json& description) {
    eng::ObjectBuilder builder(assets, "test", description, "test");
    std::unique_ptr<eng::GameObject> root = builder.CreateDetached();
    if (!root) {
        ADD_FAILURE() << "the description does not build";
        return nullptr;
    }
    builder.ApplyFields();
    EXPECT_EQ(builder.Errors(), 0) << description.dump();
    return root;
}

/// The built root, already in the current engine's scene; nullptr on errors.
inline eng::GameObject* BuildFromJson(eng::AssetDatabase& assets, const nlohmann::json& description) {
    std::unique_ptr<eng::GameObject> root = BuildDetached(assets, description);
    if (!root) return nullptr;
    eng::GameObject* raw = root.get();
    eng::Engine::Current()->ActiveScene().AddRoot(std::move(root));
    return raw;
}

}  // namespace game::testing
