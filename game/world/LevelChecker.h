// The level makers' check of chunk documents against the catalogue and the
// environment: documents that are not JSON or hold values of the wrong kind,
// unknown or missing ids and enemy names, entries whose type differs from
// their template's, no finish point or more than one, a goal type without
// objects that can complete it, anything that can hurt the soldier in a
// Tutorial level or the first level, and positions off the ground. With an
// environment the level is also built on its baked navigation mesh
// (LevelReachCheck): a start off the walkable ground, a finish or a walk-in
// goal the soldier cannot reach. Each problem prints as "FILE: MEMBER: message".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/world/DocumentProblem.h"

namespace eng {
class AssetDatabase;
class GameObject;
}  // namespace eng

namespace game {

class LevelObjectsConfig;
struct GameManagerConfig;

class LevelChecker {
public:
    struct Problem {
        std::string file;  ///< The document (relative to the asset folder, or as given).
        DocumentProblem problem;

        std::string Describe() const { return problem.Describe(file); }
    };

    /// Every document of every level set of config, each against the environment it is played in.
    static std::vector<Problem> CheckLevelSets(eng::AssetDatabase& assets, const GameManagerConfig& config);
    /// Documents on disk; each against the environment of the level set entry of the same name,
    /// or of the first environment when it is in no set.
    static std::vector<Problem> CheckFiles(const std::vector<std::string>& files,
                                           const GameManagerConfig& config);
    /// One document's text; environment may be nullptr (then positions are not checked). The first
    /// level a new player meets (firstLevel), like any Tutorial level, must hold nothing that can hurt him.
    static std::vector<DocumentProblem> CheckText(std::string_view text, LevelObjectsConfig* catalogue,
                                                  eng::GameObject* environment, bool firstLevel = false);
};

}  // namespace game
