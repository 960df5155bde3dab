// The arrows at the screen edge that point at off-screen targets (the boss, goal objects): one
// pointer per target of the targets manager, shown while its target is off screen and play has
// run long enough, placed on this rectangle's edge and turned toward the target.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
}

namespace game {

class Target;
class TargetPointer;

class TargetsUI final : public eng::Component {
public:
    /// What decides whether one pointer shows.
    struct PointerView {
        bool shown = false;
        eng::Vector2 edge;  ///< Viewport point on the screen's edge (0..1) where the pointer sits.
    };

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// viewport: the target through the game camera (z < 0 behind it). A target behind the camera
    /// is off screen whatever its x and y, and its pointer points the mirrored way, as it lies.
    static PointerView Evaluate(const eng::Vector3& viewport, bool targetActive, bool isGoal, int pointers,
                                int targetsLimit, int gameTime, int enableOnGameTime);

    size_t PointersCount() const { return _pointers.size(); }
    /// The pointer of target, or nullptr.
    TargetPointer* PointerOf(const Target* target) const;

private:
    struct Entry {
        const Target* key = nullptr;
        eng::Ref<Target> target;
        eng::Ref<TargetPointer> pointer;
    };

    void AddTarget(Target* target);
    void RemoveTarget(const Target* target);
    eng::Camera* GameCamera() const;

    /// Seconds of play before any pointer shows. [Limit: >= 0] [Units: s]
    int _enableOnGameTime = 5;
    /// More pointers than this hide all but goal pointers. [Limit: >= 0]
    int _targetsLimit = 4;
    eng::Ref<TargetPointer> _pointerTemplate;
    std::vector<Entry> _pointers;
    int _gameTime = 0;
};

}  // namespace game
