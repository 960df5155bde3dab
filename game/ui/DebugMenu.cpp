/*
 * Builds and runs a panel of debug entries. OnStart hides the widget templates, copies them into
 * the game's entries and leaves the panel closed; Update toggles it on F1. Visibility has two
 * layers, the view root for the whole panel and the content root with its own flag, and ShowPanel
 * turns on both. The Add methods take a copy from AddEntry and connect it to the caller's
 * functions, which for the game's entries work on GameModel and GameManager.
 */
#include "game/ui/DebugMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/ui/ToggleButton.h"

namespace game {
namespace {

void SetLabel(eng::GameObject& entry, const std::string& text) {
    if (eng::GameObject* label = entry.Find("Label")) {
        if (eng::Text* t = label->GetComponent<eng::Text>()) t->SetText(text);
    }
}

std::string FloatText(float value) {
    char text[32];
    // snprintf stops at the buffer's size, terminator included, so a very large value is cut short
    // instead of overrunning.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

void DebugMenu::Reflect(eng::Fields& f) {
    f("_viewRoot", _viewRoot);
    f("_contentRoot", _contentRoot);
    f("_buttonTemplate", _buttonTemplate);
    f("_toggleButtonTemplate", _toggleButtonTemplate);
    f("_intSliderTemplate", _intSliderTemplate);
    f("_floatSliderTemplate", _floatSliderTemplate);
    f("_levelProgressLabel", _levelProgressLabel);
    f("_levelSourceNameLabel", _levelSourceNameLabel);
    f("_contentIsVisible", _contentIsVisible);
    f("_entryHeight", _entryHeight);
}

void DebugMenu::OnStart() {
    // Templates serve only as patterns for AddEntry, which activates the copies itself.
    for (auto* widget :
         {&_buttonTemplate, &_toggleButtonTemplate, &_intSliderTemplate, &_floatSliderTemplate}) {
        if (eng::GameObject* go = widget->Get()) go->SetActive(false);
    }
    AddGameEntries();
    // Applies the authored flag directly, without refreshing the labels; ShowPanel does that when
    // the panel opens.
    if (eng::GameObject* content = _contentRoot.Get()) content->SetActive(_contentIsVisible);
    if (eng::GameObject* view = _viewRoot.Get()) view->SetActive(false);
}

void DebugMenu::Update() {
    if (eng::Input::GetKeyDown(eng::Key::F1)) TogglePanel();
}

void DebugMenu::SetContentIsVisible(bool visible) {
    _contentIsVisible = visible;
    if (eng::GameObject* content = _contentRoot.Get()) content->SetActive(visible);
    // Labels of hidden content may go stale, as they are refreshed on the next showing.
    if (!visible) return;
    UpdateLevelName();
    if (GameModel* model = GameModel::Instance())
        UpdateProgressLabel(model->GetIntParam(GameParams::GameProgress).Value());
}

void DebugMenu::ShowContent() {
    if (!_contentIsVisible) SetContentIsVisible(true);
}

void DebugMenu::ToggleContentVisible() {
    SetContentIsVisible(!_contentIsVisible);
}

void DebugMenu::UpdateLevelName() {
    eng::Text* label = _levelSourceNameLabel.Get();
    if (!label) return;
    std::string name;
    const GameManager* manager = GameManager::Instance();
    GameModel* model = GameModel::Instance();
    if (manager && model && manager->Config().GetTotalUniqLevelsCount() > 0) {
        const int progress = model->GetIntParam(GameParams::GameProgress).Value();
        if (const eng::TextAsset* level = manager->Config().GetChunkAssetByProgress(progress))
            name = level->Name();
    }
    // Set even when no level was found, so that an earlier level's name does not linger.
    label->SetText(name);
}

void DebugMenu::UpdateProgressLabel(int progress) {
    // Progress counts from zero: 0 reads "1" and 99 reads "100".
    if (eng::Text* label = _levelProgressLabel.Get()) label->SetText(std::to_string(progress + 1));
}

bool DebugMenu::IsPanelShown() const {
    const eng::GameObject* view = _viewRoot.Get();
    return view && view->ActiveSelf();
}

void DebugMenu::ShowPanel() {
    if (eng::GameObject* view = _viewRoot.Get()) view->SetActive(true);
    // HidePanel leaves the content flag as it was, so ShowContent could find it already true and
    // skip the label refresh. This call refreshes in either case.
    SetContentIsVisible(true);
}

void DebugMenu::HidePanel() {
    if (eng::GameObject* view = _viewRoot.Get()) view->SetActive(false);
}

void DebugMenu::TogglePanel() {
    if (IsPanelShown()) {
        HidePanel();
    } else {
        ShowPanel();
    }
}

eng::GameObject* DebugMenu::AddEntry(const eng::Ref<eng::GameObject>& widgetTemplate,
                                     const std::string& label) {
    eng::GameObject* prototype = widgetTemplate.Get();
    if (!prototype) {
        return eng::Recover<eng::GameObject*>("DebugMenu '" + GameObject().Name() + "'",
                                              "no widget template for the entry '" + label + "'",
                                              "the entry is left out", nullptr);
    }
    // The copy starts inactive, so its name, place and label are set before it is first shown. It
    // goes under the template's own parent.
    eng::GameObject* entry = eng::InstantiateInactive(*prototype, prototype->Transform().Parent());
    if (!entry) return nullptr;
    entry->SetName(label);
    eng::RectTransform& rect = eng::RectTransform::Of(*entry);
    const eng::Vector2 at = eng::RectTransform::Of(*prototype).AnchoredPosition();
    // One row counter serves all templates. With a height of 120 and a template at y 0, the
    // entries land at 0, -120 and -240; rows are evenly spaced only if the templates share the
    // same y.
    rect.SetAnchoredPosition({at.x, at.y - _entryHeight * static_cast<float>(_entryCount)});
    // Counted only once a copy exists, so an entry left out leaves no gap.
    ++_entryCount;
    SetLabel(*entry, label);
    entry->SetActive(true);
    return entry;
}

eng::Button* DebugMenu::AddButton(const std::string& label, std::function<void()> onClick) {
    eng::GameObject* entry = AddEntry(_buttonTemplate, label);
    // The entry stays in the list even if it has no Button; the caller then gets nullptr.
    eng::Button* button = entry ? entry->GetComponent<eng::Button>() : nullptr;
    if (button && onClick) button->OnClick().Subscribe(std::move(onClick)).AddTo(Subscriptions());
    return button;
}

ToggleButton* DebugMenu::AddToggle(const std::string& label, std::function<bool()> get,
                                   std::function<void(bool)> set) {
    eng::GameObject* entry = AddEntry(_toggleButtonTemplate, label);
    ToggleButton* toggle = entry ? entry->GetComponent<ToggleButton>() : nullptr;
    // Without both functions the toggle is returned unconnected, for the caller to handle.
    if (!toggle || !get || !set) return toggle;
    toggle->SetIsOn(get());
    // The click inverts what get reports and not what the toggle shows. If the value became true
    // elsewhere while the toggle still shows off, the click sets false.
    toggle->OnClick()
        .Subscribe([ref = eng::Ref<ToggleButton>(toggle), get, set] {
            set(!get());
            // Reading the value back shows what was really stored, even if set did not take the
            // change. The reference is checked because the toggle may be gone by then.
            if (ToggleButton* t = ref.Get()) t->SetIsOn(get());
        })
        .AddTo(Subscriptions());
    return toggle;
}

eng::Slider* DebugMenu::AddIntSlider(const std::string& label, int min, int max, std::function<int()> get,
                                     std::function<void(int)> set) {
    eng::GameObject* entry = AddEntry(_intSliderTemplate, label);
    eng::Slider* slider = entry ? entry->GetComponentInChildren<eng::Slider>() : nullptr;
    if (!slider || !get || !set) return slider;
    slider->SetWholeNumbers(true);
    slider->SetRange(static_cast<float>(min), static_cast<float>(max));
    // Filling in the starting value must not count as a change by the user, or building the menu
    // would already call set.
    slider->SetValueWithoutNotify(static_cast<float>(get()));
    SetLabel(*entry, label + ": " + std::to_string(get()));
    slider->OnValueChanged()
        .Subscribe([ref = eng::Ref<eng::GameObject>(entry), label, set](const float& value) {
            // Rounds to the nearest whole number, where a plain cast would turn 2.9999 into 2.
            const int v = static_cast<int>(std::lround(value));
            set(v);
            // The label shows the value passed to set; unlike the toggle, it is not read back
            // through get.
            if (eng::GameObject* e = ref.Get()) SetLabel(*e, label + ": " + std::to_string(v));
        })
        .AddTo(Subscriptions());
    return slider;
}

eng::Slider* DebugMenu::AddFloatSlider(const std::string& label, float min, float max,
                                       std::function<float()> get, std::function<void(float)> set) {
    eng::GameObject* entry = AddEntry(_floatSliderTemplate, label);
    eng::Slider* slider = entry ? entry->GetComponentInChildren<eng::Slider>() : nullptr;
    if (!slider || !get || !set) return slider;
    slider->SetWholeNumbers(false);
    slider->SetRange(min, max);
    slider->SetValueWithoutNotify(get());
    SetLabel(*entry, label + ": " + FloatText(get()));
    // The value goes to set unrounded, and only the label is shortened: 0.126 is passed as it is
    // and reads "0.13".
    slider->OnValueChanged()
        .Subscribe([ref = eng::Ref<eng::GameObject>(entry), label, set](const float& value) {
            set(value);
            if (eng::GameObject* e = ref.Get()) SetLabel(*e, label + ": " + FloatText(value));
        })
        .AddTo(Subscriptions());
    return slider;
}

void DebugMenu::AddGameEntries() {
    GameModel* model = GameModel::Instance();
    // Without a model no entry is added, not even the buttons that need only the GameManager.
    if (!model) return;
    // The slider shows the raw progress, so at 0 it reads "Level: 0" while the progress label
    // reads "1". Its functions hold the model's plain pointer, so the model must outlive them.
    AddIntSlider(
        "Level", 0, 99, [model] { return model->GetIntParam(GameParams::GameProgress).Value(); },
        [this, model](int progress) {
            // Stored first because UpdateLevelName reads the progress from the model; in the other
            // order it would show the previous level.
            model->SetIntParam(GameParams::GameProgress, progress);
            UpdateProgressLabel(progress);
            UpdateLevelName();
        });
    // The buttons look the manager up at each click instead of holding a pointer, and do nothing
    // when there is none.
    AddButton("Win stage", [] {
        if (GameManager* manager = GameManager::Instance()) manager->CompleteStage(true);
    });
    AddButton("Lose stage", [] {
        if (GameManager* manager = GameManager::Instance()) manager->CompleteStage(false);
    });
    AddButton("Slow motion", [] {
        // As a door bursting would: slow motion without an enemy behind it (during play only).
        if (GameManager* manager = GameManager::Instance()) manager->SlowMoEnableAlert(nullptr);
    });
    AddButton("+1000 coins", [] {
        if (GameManager* manager = GameManager::Instance()) manager->AddSoft(1000);
    });
    auto boolEntry = [this, model](const std::string& label, GameParams param) {
        // The inner functions copy param, because boolEntry's own argument is gone by the time the
        // toggle is clicked.
        AddToggle(
            label, [model, param] { return model->GetBoolParam(param).Value(); },
            [model, param](bool on) { model->SetBoolParam(param, on); });
    };
    boolEntry("Immortal player", GameParams::PlayerImmortalityEnabled);
    boolEntry("Health bars", GameParams::HealthbarsEnabled);
    boolEntry("Camera shake", GameParams::CameraShakeEnabled);
    boolEntry("Power wave", GameParams::AbilityEnabled);
}

}  // namespace game
