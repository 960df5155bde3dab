/*
 * Picks the blend that applies to a pair of cameras and turns elapsed time into the incoming
 * camera's weight. The lookup returns a plain style and time, so the result does not refer back to
 * the list.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

namespace eng {

float CameraBlendDefinition::Weight(float elapsed) const {
    // Returning early for a cut also keeps a time of 0 out of the division.
    if (IsCut()) return 1.0f;
    const float t = Mathf::Clamp01(elapsed / time);
    switch (style) {
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseInOut:
            // A quarter of the way in, the weight is 0.0625 * 2.5, about 0.16.
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::Cut:
            break;
    }
    return 1.0f;
}

void CameraBlendDefinition::Reflect(Fields& f) {
    f("style", style);
    f("time", time);
}

void CustomCameraBlend::Reflect(Fields& f) {
    f("from", from);
    f("to", to);
    f("style", style);
    f("time", time);
}

CameraBlendDefinition FindCameraBlend(const std::vector<CustomCameraBlend>& custom, std::string_view from,
                                      std::string_view to, const CameraBlendDefinition& fallback) {
    const CustomCameraBlend* fromAny = nullptr;
    const CustomCameraBlend* anyTo = nullptr;
    for (const CustomCameraBlend& blend : custom) {
        const bool fromMatches = !from.empty() && blend.from == from;
        const bool toMatches = blend.to == to;
        if (fromMatches && toMatches) return {blend.style, blend.time};
        // Wildcard matches are only remembered, since an exact pair may still follow; among equals
        // the first listed wins.
        if (fromMatches && blend.to == "*" && !fromAny) fromAny = &blend;
        if (blend.from == "*" && toMatches && !anyTo) anyTo = &blend;
    }
    if (fromAny) return {fromAny->style, fromAny->time};
    if (anyTo) return {anyTo->style, anyTo->time};
    return fallback;
}

}  // namespace eng
