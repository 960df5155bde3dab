/*
 * Builds the clip data that animators play: events kept in time order, curves kept in the order
 * added, and the mapping between property names in files and transform channels.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace eng {
namespace {

struct PropertyNameEntry {
    const char* name;
    ClipProperty property;
};

// PropertyName returns the first row that matches, so the localRotation rows must stay above their
// localEulerAngles aliases.
constexpr PropertyNameEntry kPropertyNames[] = {
    {"localPosition.x", ClipProperty::LocalPositionX},
    {"localPosition.y", ClipProperty::LocalPositionY},
    {"localPosition.z", ClipProperty::LocalPositionZ},
    {"localRotation.x", ClipProperty::LocalRotationX},
    {"localRotation.y", ClipProperty::LocalRotationY},
    {"localRotation.z", ClipProperty::LocalRotationZ},
    {"localScale.x", ClipProperty::LocalScaleX},
    {"localScale.y", ClipProperty::LocalScaleY},
    {"localScale.z", ClipProperty::LocalScaleZ},
    {"localEulerAngles.x", ClipProperty::LocalRotationX},
    {"localEulerAngles.y", ClipProperty::LocalRotationY},
    {"localEulerAngles.z", ClipProperty::LocalRotationZ},
};

}  // namespace

// The lower bound keeps the length above zero, because Animator divides playback times by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(length, 1e-4f)), _loop(loop) {}

void AnimationClip::AddEvent(AnimationEvent event) {
    event.time = std::clamp(event.time, 0.0f, _length);
    // upper_bound finds the place after equal times: with events at 0.2 and 0.5, another at 0.2
    // goes between them.
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

void AnimationClip::AddCurve(ClipCurve curve) {
    // Two curves on the same path and property are both kept; Animator samples them in this order,
    // so the later one wins.
    _curves.push_back(std::move(curve));
}

std::optional<ClipProperty> AnimationClip::PropertyFromName(std::string_view name) {
    for (const auto& entry : kPropertyNames) {
        if (name == entry.name) return entry.property;
    }
    return std::nullopt;
}

const char* AnimationClip::PropertyName(ClipProperty property) {
    for (const auto& entry : kPropertyNames) {
        if (entry.property == property) return entry.name;
    }
    return "?";
}

}  // namespace eng
