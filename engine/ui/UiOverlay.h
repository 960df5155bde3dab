// Draws every UI canvas over the 3D scene: each frame the UI system's draw
// lists go to the renderer's overlay painter. The renderer knows nothing of
// the UI; the UI hands itself to the renderer here.
#pragma once

#include "engine/rx/Subscription.h"

namespace eng {

class RenderSystem;
class UiSystem;

/// Order of the UI among the renderer's overlays (debug overlays draw above it).
inline constexpr int kUiOverlayOrder = 100;

/// Draws ui's canvases in render's overlay pass until the subscription is disposed.
[[nodiscard]] Subscription ConnectUiOverlay(eng::RenderSystem& render, eng::UiSystem& ui);

}  // namespace eng
