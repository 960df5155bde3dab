// How the brain moves from one virtual camera to the next: a style and a duration, plus authored
// exceptions for particular pairs of cameras (by object name, "*" for any camera).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Fields;

enum class CameraBlendStyle : int {
    Cut = 0,        ///< Jump at once.
    EaseInOut = 1,  ///< Smoothstep: slow start, slow end, halfway at half time.
    Linear = 2,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  ///< Seconds. [Limit: >= 0; 0 is a cut]

    /// True when the change is a jump (a cut, or no time).
    bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
    /// Weight of the new camera after elapsed seconds, 0..1.
    float Weight(float elapsed) const;

    void Reflect(Fields& f);
};

struct CustomCameraBlend {
    std::string from;  ///< Name of the outgoing camera's object, or "*" for any.
    std::string to;    ///< Name of the incoming camera's object, or "*" for any.
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  ///< Seconds. [Limit: >= 0]

    void Reflect(Fields& f);
};

/// The blend for a change from one camera to another: an exact pair first, then "from -> *", then
/// "* -> to", else the fallback. An empty from name (no camera before) matches only "*".
CameraBlendDefinition FindCameraBlend(const std::vector<CustomCameraBlend>& custom, std::string_view from,
                                      std::string_view to, const CameraBlendDefinition& fallback);

}  // namespace eng
