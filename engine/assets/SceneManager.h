// Loads scenes: assets/scenes/NAME.json, {"name": ..., "objects": [object, ...]}
// where each object is described as in a template (inline, or an instance of a
// template with overrides; see ObjectBuilder). The scene is read and checked
// at once and replaces the current scene at the end of the frame. All its
// objects are built before any hook runs, and then activated together, so
// OnCreate and OnEnable run across the whole scene in execution order, and
// OnStart at the next update. Objects may refer to each other with
// "ref:/RootName/Path#Type".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class AssetDatabase;
class Engine;
class Scene;

class SceneManager {
public:
    /// Loads the scene into the current engine with its asset database. False,
    /// with an error naming the file, when the scene is missing or not a scene
    /// document; the current scene then stays.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(Engine& engine, AssetDatabase& assets, std::string_view name);
    /// The name of the current engine's scene ("" without an engine).
    static std::string ActiveSceneName();

    /// Builds a parsed scene document's objects into scene now. file names the
    /// document in error texts; broken objects are reported and skipped.
    static void BuildScene(AssetDatabase& assets, const std::string& file, const nlohmann::json& document,
                           Scene& scene);
};

}  // namespace eng
