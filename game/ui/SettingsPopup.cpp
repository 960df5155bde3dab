/*
 * Connects toggle buttons to stored boolean game parameters in both directions. A click runs
 * through Wire to a handler and on to Invert, which writes the model; the model's stream then
 * reaches the callback made in Follow, which sets the toggle's look. The handlers do not touch the
 * toggle themselves, so the stored value stays the single source of what is shown.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ToggleButton.h"

namespace game {

void SettingsPopup::Reflect(eng::Fields& f) {
    PopupBase::Reflect(f);
    f("_resetButton", _resetButton);
    f("_disableVibrationButton", _disableVibrationButton);
    f("_disableSoundButton", _disableSoundButton);
    f("_fpsButton", _fpsButton);
}

void SettingsPopup::OnCreate() {
    PopupBase::OnCreate();
    if (eng::Button* reset = _resetButton.Get()) reset->GameObject().SetActive(false);
    Wire(_disableVibrationButton, &SettingsPopup::OnVibrationDisableButtonPressed);
    Wire(_disableSoundButton, &SettingsPopup::OnSoundDisableButtonPressed);
    Wire(_fpsButton, &SettingsPopup::OnFPSButtonPressed);
    // Each toggle reads "on" while its feature is on, i.e. while the parameter is false.
    Follow(GameParams::VibrationDisabled, _disableVibrationButton);
    Follow(GameParams::SoundDisabled, _disableSoundButton);
    Follow(GameParams::LowFps, _fpsButton);
}

// A toggle the template leaves empty is skipped.
void SettingsPopup::Wire(eng::Ref<ToggleButton>& toggle, void (SettingsPopup::*handler)()) {
    if (ToggleButton* button = toggle.Get())
        button->OnClick().Subscribe([this, handler] { (this->*handler)(); }).AddTo(Subscriptions());
}

void SettingsPopup::Follow(GameParams param, eng::Ref<ToggleButton>& toggle) {
    GameModel* model = GameModel::Instance();
    if (!model) return;
    // toggle is captured by reference, so callers must pass a member of this popup; a local would
    // dangle once Follow's caller returns.
    model->GetBoolParam(param)
        .Subscribe([&toggle](const bool& disabled) {
            if (ToggleButton* button = toggle.Get()) button->SetIsOn(!disabled);
        })
        .AddTo(Subscriptions());
}

void SettingsPopup::OnOpened() {
    PopupBase::OnOpened();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackScreen("Settings");
}

void SettingsPopup::Invert(GameParams param, const char* elementName) {
    if (!IsInputAvailable()) return;  // closing: the popup takes no more input
    // With sound on, SoundDisabled is false; a click stores true and Follow then sets the toggle
    // to off.
    if (GameModel* model = GameModel::Instance())
        model->SetBoolParam(param, !model->GetBoolParam(param).Value());
    // The click is reported even when there is no model to change.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->TrackClick(PopupName(), elementName);
}

void SettingsPopup::OnVibrationDisableButtonPressed() {
    Invert(GameParams::VibrationDisabled, "HapticButton");
}

void SettingsPopup::OnSoundDisableButtonPressed() {
    Invert(GameParams::SoundDisabled, "SoundButton");
}

void SettingsPopup::OnFPSButtonPressed() {
    Invert(GameParams::LowFps, "FpsButton");
}

}  // namespace game
