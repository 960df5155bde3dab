// The demo scene: ground, a few lit shapes, an unlit beacon, a character with a
// blob shadow and a trail, the dashed path line, sparks and a sprite, and a UI
// panel with a title and a button. The window test checks its pixels and the
// benchmark measures its frame rate, so the places and colours are fixed here.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"

namespace eng {
class Camera;
class Light;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class TrailRenderer;
}  // namespace eng

namespace demo {

struct DemoScene {
    eng::Camera* camera = nullptr;
    eng::Light* light = nullptr;
    eng::LineRenderer* path = nullptr;
    eng::ParticleSystem* sparks = nullptr;
    eng::TrailRenderer* trail = nullptr;
    eng::RectTransform* panel = nullptr;
    eng::RectTransform* title = nullptr;
    eng::RectTransform* button = nullptr;
    eng::Subscription uiOverlay;  ///< Draws the UI while held.

    // Where things are, for the pixel checks.
    eng::Vector3 boxCenter;     ///< A lit red box.
    eng::Vector3 beaconCenter;  ///< An unlit cyan sphere: its centre pixel is exactly beaconColor.
    eng::Vector3 sphereCenter;  ///< A lit blue sphere.
    static constexpr eng::Color kSky{0.49f, 0.70f, 0.92f, 1};
    static constexpr eng::Color kGround{0.36f, 0.62f, 0.32f, 1};  ///< Albedo of the lit ground.
    static constexpr eng::Color kBox{0.85f, 0.18f, 0.15f, 1};
    static constexpr eng::Color kSphere{0.20f, 0.35f, 0.90f, 1};
    static constexpr eng::Color kBeacon{0.10f, 0.90f, 0.90f, 1};
    static constexpr eng::Color kPanel{0.10f, 0.13f, 0.22f, 1};
    static constexpr eng::Color kButton{0.96f, 0.58f, 0.12f, 1};
};

/// Builds the scene in engine's active scene for a 540 x 960 portrait screen (any size works);
/// the UI is drawn over the 3D view when the renderer has a window.
DemoScene BuildDemoScene(eng::Engine& engine);

/// The colour the lit shader gives an untextured surface of the scene with this normal.
eng::Color SceneLit(const DemoScene& scene, const eng::Color& albedo, eng::Vector3 normal);

}  // namespace demo
