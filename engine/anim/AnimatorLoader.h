// Reads animator controllers, override controllers and clips from JSON. The
// asset database calls these for the files of "animators" (controllers and
// overrides) and "clips" (clips referenced by id); tests call them on text.
//
// Controller:
//   {"parameters":  [{"name": "AttackingState", "type": "Int", "default": 0}],  // Float Int Bool Trigger
//    "defaultState": "Idle",                                                   // else the first state
//    "states":      [{"name": "Shoot", "clip": "Shoot", "speed": 1,
//                     "speedParameter": "ShootingSpeedMult", "loop": true}],     // loop: else the clip's
//    "transitions": [{"from": "Idle", "to": "Shoot",                            // "from": "AnyState" too
//                     "conditions": [{"parameter": "AttackingState", "mode": "Equals", "threshold": 2}],
//                     "hasExitTime": false, "exitTime": 1, "duration": 0.1, "fixedDuration": true,
//                     "offset": 0, "canTransitionToSelf": false}],
//    "clips":       [<clip>, ...]}
//   Condition modes: If / IfNot (bool; a trigger takes If, the default), Greater / Less (float,
//   int), Equals / NotEquals (int). A state's "clip" names one of the file's "clips" or else a
//   clip asset id ("clips/soldier/Walk"); no "clip" makes an empty state.
// Override controller:
//   {"base": "animators/Soldier", "overrides": {"Shoot": "ShootRifle"}, "clips": [<clip>, ...]}
//   (original clip name -> replacement, an inline clip name or a clip asset id).
// Clip:
//   {"name": "Shoot", "length": 0.5, "loop": true,
//    "events": [{"time": 0.1, "function": "OnFireEvent", "intParameter": 0,
//                "floatParameter": 0, "stringParameter": ""}],
//    "curves": [{"path": "Body", "property": "localPosition.y", "tangents": "smooth",
//                "keys": [[0, 0], [0.25, 0.05], [0.5, 0]]}]}
//   Keys are [time, value] or [time, value, inTangent, outTangent] or {"time", "value",
//   "inTangent", "outTangent"}; keys without tangents get them from "tangents": smooth (the
//   default: the slope through the neighbours, flat at the ends), linear or flat.
//
// Bad input is logged as an error naming the source and the field; the element at fault is
// skipped (or the field keeps its default) and the rest still loads. Only a document that is
// not a JSON object loads nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AnimationClip;
class RuntimeAnimatorController;

/// Finds assets a document refers to by id; either function may be empty (nothing is found).
struct AnimatorAssetResolver {
    std::function<std::shared_ptr<const AnimationClip>(const std::string& id)> clip;
    std::function<std::shared_ptr<const RuntimeAnimatorController>(const std::string& id)> controller;
};

class AnimatorLoader {
public:
    /// A controller, or an override controller when the document has "base". source names the
    /// document in error texts (the asset id or file name). nullptr when nothing can be loaded.
    static std::shared_ptr<RuntimeAnimatorController> LoadController(
        const nlohmann::json& document, const std::string& source,
        const AnimatorAssetResolver& resolver = {});
    static std::shared_ptr<RuntimeAnimatorController> LoadController(
        std::string_view text, const std::string& source, const AnimatorAssetResolver& resolver = {});
    /// A clip document; field names in errors are relative to it.
    static std::shared_ptr<AnimationClip> LoadClip(const nlohmann::json& document, const std::string& source);
    static std::shared_ptr<AnimationClip> LoadClip(std::string_view text, const std::string& source);
};

}  // namespace eng
