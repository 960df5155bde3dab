// The authored records of the progression: level sets with their environments
// and level documents, setting presets, ragdoll stop depths and the coin-piece
// counts of collected amounts.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2Int.h"

namespace game {

/// An environment template used for an inclusive range of progress values.
struct EnvCfg {
    eng::Vector2Int ProgressRange;  ///< First and last progress, both inclusive.
    eng::AssetRef<eng::GameObject> Template;

    void Reflect(eng::Fields& f) {
        f("ProgressRange", ProgressRange);
        f("Template", Template);
    }
};

/// One progression: tutorial levels first, then the levels, then the levels at random.
struct LevelSet {
    std::vector<EnvCfg> _environments;
    std::vector<eng::AssetRef<eng::TextAsset>> TutorialLevels;
    std::vector<eng::AssetRef<eng::TextAsset>> Levels;

    /// The first environment whose range holds progress; a random one when none does; nullptr without any.
    eng::GameObject* GetEnvironmentForProgress(int progress) const;

    void Reflect(eng::Fields& f) {
        f("_environments", _environments);
        f("TutorialLevels", TutorialLevels);
        f("Levels", Levels);
    }
};

struct SettingPreset {
    int EnvironmentType = 0;
    int PlayerSkinType = 0;
    int PlayerWeaponType = 0;
    int EnemiesSkinType = 0;

    void Reflect(eng::Fields& f) {
        f("EnvironmentType", EnvironmentType);
        f("PlayerSkinType", PlayerSkinType);
        f("PlayerWeaponType", PlayerWeaponType);
        f("EnemiesSkinType", EnemiesSkinType);
    }
};

struct RagdollDepthSettings {
    int Environment = 0;
    float StopDepth = 0;

    void Reflect(eng::Fields& f) {
        f("Environment", Environment);
        f("StopDepth", StopDepth);
    }
};

/// How many coin pieces stand for an amount of soft currency.
struct PiecesCountSettings {
    eng::Vector2Int PiecesCountRange;
    eng::Vector2Int SoftCountRange;
    eng::Curve LerpCurve = eng::Curve::Linear(0, 0, 1, 1);

    int GetPiecesCountForSoftCount(int softCount) const;

    void Reflect(eng::Fields& f) {
        f("PiecesCountRange", PiecesCountRange);
        f("SoftCountRange", SoftCountRange);
        f("LerpCurve", LerpCurve);
    }
};

}  // namespace game
