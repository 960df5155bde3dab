// The level number of the HUD: the current chunk's progress value (the stored progress without a
// chunk), shown 1-based unless told otherwise.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace game {

class ProgressCounter final : public eng::Component {
public:
    void OnStart() override;
    void Reflect(eng::Fields& f) override;

    static std::string GetTextString(int val) { return std::to_string(val); }

private:
    void Show(int progress);

    eng::Ref<eng::Text> _label;
    eng::Ref<eng::Text> _labelPro;
    bool _zeroBased = false;
    std::string _prefix;  ///< Put before the number ("LEVEL ").
};

}  // namespace game
