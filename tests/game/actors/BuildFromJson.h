// Test helpers for authored objects: building an object tree from an inline
// JSON description through the asset builder (so authored fields and
// references are set the way templates set them), setting one authored field
// through an object's Reflect list, and the type registration such trees need.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"
#include "tests/support/SetField.h"

namespace game::testing {

using eng::test::FieldSetter;
using eng::test::SetField;

/// The component types the game's templates name (idempotent).
/// Every type a shipped template may name, as the game registers them at start-up.
inline void RegisterTypesForTests() {
    RegisterEngineTypes();
    RegisterGameTypes();
}

inline void UsePhysicsLayerNames(eng::AssetDatabase& assets) {
    GameLayers::Install(assets);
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
