// Tints one material of a renderer along a gradient as a progress value grows
// (a zone's ring turning from red to green).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class ColorProgressPercentIndicator : public eng::Component {
public:
    /// The colour for progress p. [Limit: 0..1]
    void Apply(float p);

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::GameObject> _target;  ///< Holds the progress source; empty: the look or owner above.
    eng::Ref<eng::Renderer> _renderer;
    int _matId = 0;                     ///< Index of the material on the renderer. [Limit: >= 0]
    std::string _colorName = "_Color";  ///< The material's colour property.
    eng::Gradient _gradient;
    eng::Curve _curve = eng::Curve::Linear(0, 0, 1, 1);
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
