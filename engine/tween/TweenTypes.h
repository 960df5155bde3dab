// Registers the tween module's component types and their bindable methods.
#pragma once

namespace eng {

/// Registers TweenAnimation (methods Play, Pause, Restart, Rewind, Complete) and the names of the
/// enums authored with tweens (Ease, LoopType, TweenAnimationType). Idempotent.
void RegisterTweenTypes();

}  // namespace eng
