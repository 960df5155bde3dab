// The tutorial hint: shown exactly while the tutorial is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialUI final : public eng::Component {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override { f("_root", _root); }

private:
    eng::Ref<eng::GameObject> _root;
};

}  // namespace game
