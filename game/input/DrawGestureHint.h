// The tutorial's gesture: in the Draw state of a Tutorial level, a finger on
// the screen presses on the soldier and traces the way to the finish along the
// navigation mesh, leaving a dotted trail, again and again until the player
// starts a stroke of his own (and again after a stroke that missed). It follows
// the game camera every frame and runs on unscaled time, as drawing freezes the
// game clock. Nothing needs reading: the player copies what he sees.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace game {

class SplineDrawInput;

class DrawGestureHint final : public eng::Component {
public:
    /// Whether the finger is shown now.
    bool IsShowing() const { return _showing; }
    /// The ground points the finger traces (soldier to finish), empty while hidden.
    const std::vector<eng::Vector3>& Route() const { return _route; }
    /// Where along the route the finger is, 0 (the soldier) to 1 (the finish).
    float Progress() const { return _progress; }

    void OnCreate() override;
    void LateUpdate() override;
    void Reflect(eng::Fields& f) override;

private:
    bool ShouldShow() const;
    bool BuildRoute();
    eng::Vector3 PointAt(float fraction) const;
    /// The screen point of a ground point on this component's rectangle, in world units of the canvas.
    eng::Vector3 OnCanvas(const eng::Camera& camera, const eng::Vector3& ground) const;
    void SetShown(bool shown);

    eng::Ref<SplineDrawInput> _input;   ///< Absent: the scene's drawing input.
    eng::Ref<eng::GameObject> _finger;  ///< Its pivot is the fingertip.
    eng::Ref<eng::GameObject> _press;   ///< The ring under the tip, pulsing while it traces; optional.
    eng::Ref<eng::GameObject> _dot;     ///< The trail's dot, copied _dotsCount times; optional.
    int _dotsCount = 14;                ///< [Limit: >= 0]
    float _pressSeconds = 0.35f;        ///< Resting on the soldier before tracing. [Limit: >= 0] [Units: s]
    float _traceSeconds = 2.2f;         ///< Soldier to finish. [Limit: > 0] [Units: s]
    float _holdSeconds = 0.6f;          ///< Resting on the finish, trail shown. [Limit: >= 0] [Units: s]

    std::vector<eng::Ref<eng::GameObject>> _dots;
    std::vector<eng::Vector3> _route;
    std::vector<float> _lengths;  ///< Route length up to each point.
    double _cycleStart = 0;
    float _progress = 0;
    bool _showing = false;
};

}  // namespace game
