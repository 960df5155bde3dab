// The developer panel: which level document and progress number are current,
// and a list of debug entries (buttons, toggles, sliders) built from the
// panel's widget templates. F1 on the desktop opens and closes it; authored
// buttons may call ShowPanel/HidePanel/ToggleContentVisible.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng

namespace game {

class ToggleButton;

class DebugMenu : public eng::Component {
public:
    void OnStart() override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

    bool ContentIsVisible() const { return _contentIsVisible; }
    /// Shows or hides the content; becoming visible refreshes the level labels.
    void SetContentIsVisible(bool visible);
    void ShowContent();
    void ToggleContentVisible();
    /// The name of the level document for the current progress ("" when there is none).
    void UpdateLevelName();
    /// Shows progress + 1.
    void UpdateProgressLabel(int progress);

    bool IsPanelShown() const;
    /// Shows the whole panel with its content.
    void ShowPanel();
    void HidePanel();
    void TogglePanel();

    // Debug entries, stacked top-down in the content root in the order added; nullptr when the
    // widget template is missing.
    eng::Button* AddButton(const std::string& label, std::function<void()> onClick);
    ToggleButton* AddToggle(const std::string& label, std::function<bool()> get,
                            std::function<void(bool)> set);
    eng::Slider* AddIntSlider(const std::string& label, int min, int max, std::function<int()> get,
                              std::function<void(int)> set);
    eng::Slider* AddFloatSlider(const std::string& label, float min, float max, std::function<float()> get,
                                std::function<void(float)> set);

private:
    eng::GameObject* AddEntry(const eng::Ref<eng::GameObject>& widgetTemplate, const std::string& label);
    void AddGameEntries();

    eng::Ref<eng::GameObject> _viewRoot;
    eng::Ref<eng::GameObject> _contentRoot;
    eng::Ref<eng::GameObject> _buttonTemplate;
    eng::Ref<eng::GameObject> _toggleButtonTemplate;
    eng::Ref<eng::GameObject> _intSliderTemplate;
    eng::Ref<eng::GameObject> _floatSliderTemplate;
    eng::Ref<eng::Text> _levelProgressLabel;
    eng::Ref<eng::Text> _levelSourceNameLabel;
    bool _contentIsVisible = false;
    float _entryHeight = 120;  ///< Canvas units per entry row, spacing included.
    int _entryCount = 0;
};

}  // namespace game
