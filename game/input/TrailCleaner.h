// Clears the trail on its object whenever the object is switched off, so a
// pooled object shows up again without a streak from where it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TrailRenderer;
}

namespace game {

class TrailCleaner : public eng::Component {
public:
    void OnCreate() override;
    void OnDisable() override;

private:
    eng::Ref<eng::TrailRenderer> _trail;
};

}  // namespace game
