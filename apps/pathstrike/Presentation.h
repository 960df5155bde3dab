// The one place where the executable starts what the player sees and hears:
// window, renderer, user interface and sound.
#pragma once

#include "apps/pathstrike/AppOptions.h"
#include "engine/core/Engine.h"

namespace app {

/// Starts the window, renderer and audio for engine, and arranges --screenshot.
/// Returns false when there is nothing to present with; the game then runs without it.
bool StartPresentation(eng::Engine& engine, const AppOptions& options);

}  // namespace app
