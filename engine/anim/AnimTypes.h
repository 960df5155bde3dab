// Registers the animation module with the type registry and its asset kinds
// with an asset database.
#pragma once

namespace eng {

class AssetDatabase;

/// Registers Animator and the names of AnimatorUpdateMode. Idempotent; apps and tests call it at start-up.
void RegisterAnimTypes();

/// Asset kinds: every file of "animators" loads as a RuntimeAnimatorController (a controller, or
/// an override controller when it has "base"), every file of "clips" as an AnimationClip; see
/// AnimatorLoader for the formats. Clip and base ids in those files are asset ids.
void RegisterAnimationKinds(AssetDatabase& database);

}  // namespace eng
