// One animation: keyframed curves on the local position, rotation (as Euler
// angles) and scale of the animator's object and its named children, plus
// events that call a bindable method by name at a time in the clip. Enough for
// our low-poly characters: a walk bob, a recoil, a death fall, timed shots.
// Clips are immutable once built and shared between controllers and animators.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"

namespace eng {

/// The transform channel a curve drives.
enum class ClipProperty : int32_t {
    LocalPositionX = 0,
    LocalPositionY,
    LocalPositionZ,
    LocalRotationX,  ///< Euler degrees about Right.
    LocalRotationY,  ///< Euler degrees about Up.
    LocalRotationZ,  ///< Euler degrees about Forward.
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

/// A call made when playback passes time (in every loop of a looping clip).
struct AnimationEvent {
    float time = 0.0f;            ///< Seconds into the clip. [Limit: 0..length]
    std::string function;         ///< Bindable method called on the components of the animator's object.
    int intParameter = 0;         ///< Argument of a void(int) method.
    float floatParameter = 0;     ///< Argument of a void(float) method.
    std::string stringParameter;  ///< Argument of a void(const std::string&) method.
};

struct ClipCurve {
    std::string path;  ///< Child below the animator's object, "Body/Head"; empty: the object itself.
    ClipProperty property = ClipProperty::LocalPositionX;
    Curve curve;  ///< Value over clip time in seconds (units, degrees or scale factor).
};

class AnimationClip {
public:
    /// length: seconds of one run [Limit: > 0]; loop: playback wraps instead of holding the last pose.
    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return _events; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }

    /// Keeps events in time order (stable for equal times); the time is clamped to [0, length].
    void AddEvent(AnimationEvent event);
    void AddCurve(ClipCurve curve);

    /// "localPosition.x", "localRotation.y" (also "localEulerAngles.y"), "localScale.z".
    static std::optional<ClipProperty> PropertyFromName(std::string_view name);
    static const char* PropertyName(ClipProperty property);

private:
    std::string _name;
    float _length;
    bool _loop;
    std::vector<AnimationEvent> _events;
    std::vector<ClipCurve> _curves;
};

}  // namespace eng
