/*
 * Fills the engine's type registry with the UI's components, enums, configuration and callable
 * methods, each under a text name. One function does it all through static registry calls, so
 * nothing is kept here between calls. The entries run in groups: the manager and fade screen, the
 * state enums, screens, popups, menu, goals and counters, and finally the buttons and debug menu.
 * Base classes and derived classes are registered separately, and Inherits calls then link some of
 * them.
 */
#include "game/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameStates.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/DebugMenu.h"
#include "game/ui/FadeScreen.h"
#include "game/ui/GameObjectiveUIKills.h"
#include "game/ui/GameObjectivesUI.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GearPopup.h"
#include "game/ui/LevelStartScreen.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MainMenuStateSwitcher.h"
#include "game/ui/MissionsPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupManagerConfig.h"
#include "game/ui/ProgressCounter.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/SeatUI.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/ShowPopup.h"
#include "game/ui/SkinOfferPopup.h"
#include "game/ui/SquadPopup.h"
#include "game/ui/StageEndScreen.h"
#include "game/ui/StageStartScreen.h"
#include "game/ui/TargetsUI.h"
#include "game/ui/TimeScaleLabel.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/TutorialUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponUI.h"

namespace game {

// The C++ type is the template argument and the registered name is a separate string. Renaming a
// class therefore leaves its registered name unchanged until the string is edited too, and data
// that uses the name depends on that string.
void RegisterUiTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<UIManager>("UIManager");
    TypeRegistry::Component<FadeScreen>("FadeScreen");
    TypeRegistry::Component<SeatUI>("SeatUI");
    // A method entry needs its class, a text name and a member pointer. The compiler checks the
    // pointer, but a misspelt string would still build.
    TypeRegistry::Method<SeatUI>("OnLeavePressed", &SeatUI::OnLeavePressed);

    // Screen and popup templates list states by name.
    TypeRegistry::Enum<GameStates>("GameStates", {{"None", GameStates::None},
                                                  {"Init", GameStates::Init},
                                                  {"MainMenu", GameStates::MainMenu},
                                                  {"LevelStart", GameStates::LevelStart},
                                                  {"Game", GameStates::Game},
                                                  {"LevelEnd", GameStates::LevelEnd},
                                                  {"StageComplete", GameStates::StageComplete},
                                                  {"LevelResult", GameStates::LevelResult},
                                                  {"StageStart", GameStates::StageStart},
                                                  {"StageEnd", GameStates::StageEnd},
                                                  {"Draw", GameStates::Draw}});
    // The pairs are written by hand, so a new enumerator has no text name until a pair is added
    // here. Each string is spelt like its enumerator.
    TypeRegistry::Enum<MainMenuStates>("MainMenuStates", {{"None", MainMenuStates::None},
                                                          {"Main", MainMenuStates::Main},
                                                          {"Guns", MainMenuStates::Guns},
                                                          {"Map", MainMenuStates::Map},
                                                          {"GearHead", MainMenuStates::GearHead},
                                                          {"GearBack", MainMenuStates::GearBack},
                                                          {"Squad", MainMenuStates::Squad}});

    // The base goes in through Abstract, while the six screens after it go in through Component.
    TypeRegistry::Abstract<ScreenBase>("ScreenBase");
    TypeRegistry::Component<MainMenuScreen>("MainMenuScreen");
    TypeRegistry::Component<LevelStartScreen>("LevelStartScreen");
    TypeRegistry::Component<GameScreen>("GameScreen");
    TypeRegistry::Component<StageStartScreen>("StageStartScreen");
    TypeRegistry::Component<StageEndScreen>("StageEndScreen");
    TypeRegistry::Component<ResultScreen>("ResultScreen");

    // PopupBase is also entered as abstract; the five popups after it are the concrete types.
    TypeRegistry::Abstract<PopupBase>("PopupBase");
    TypeRegistry::Component<SettingsPopup>("SettingsPopup");
    TypeRegistry::Component<GearPopup>("GearPopup");
    TypeRegistry::Component<MissionsPopup>("MissionsPopup");
    TypeRegistry::Component<SquadPopup>("SquadPopup");
    TypeRegistry::Component<SkinOfferPopup>("SkinOfferPopup");
    // OnClosePressed is registered once, against the base class. The popups have no entry of their
    // own for it, which is why the links made by the loop below matter.
    TypeRegistry::Method<PopupBase>("OnClosePressed", &PopupBase::OnClosePressed);
    // Each element is the address of a different Inherits instantiation. They share one function
    // type, so a single list can hold them. A popup added to the Component lines above is not
    // linked to PopupBase until it is added to this list as well.
    for (auto inherit :
         {&TypeRegistry::Inherits<SettingsPopup, PopupBase>, &TypeRegistry::Inherits<GearPopup, PopupBase>,
          &TypeRegistry::Inherits<MissionsPopup, PopupBase>, &TypeRegistry::Inherits<SquadPopup, PopupBase>,
          &TypeRegistry::Inherits<SkinOfferPopup, PopupBase>}) {
        inherit();
    }
    TypeRegistry::Component<PopupManager>("PopupManager");
    // This entry uses Config instead of Component, because the type holds settings for the popup
    // manager and is not registered as a part of a game object.
    TypeRegistry::Config<PopupManagerConfig>("PopupManagerConfig");
    TypeRegistry::Component<ShowPopup>("ShowPopup");
    TypeRegistry::Method<ShowPopup>("Show", &ShowPopup::Show);

    TypeRegistry::Component<MainMenuManager>("MainMenuManager");
    TypeRegistry::Component<MainMenuStateSwitcher>("MainMenuStateSwitcher");
    // The text name differs from the C++ name: "SwitchToState" is bound to SwitchToStateNumber.
    // Changing the string to match the method would break data that uses the registered name.
    TypeRegistry::Method<MainMenuStateSwitcher>("SwitchToState", &MainMenuStateSwitcher::SwitchToStateNumber);

    // Chunk compares its goal type with Kill to choose how the goal completes: Kill waits for the
    // enemies, while the other eight values wait for the goal objects.
    TypeRegistry::Enum<GoalTypes>("GoalTypes", {{"Kill", GoalTypes::Kill},
                                                {"Boss", GoalTypes::Boss},
                                                {"Repair", GoalTypes::Repair},
                                                {"Rescue", GoalTypes::Rescue},
                                                {"Destroy", GoalTypes::Destroy},
                                                {"Defuse", GoalTypes::Defuse},
                                                {"Bonus", GoalTypes::Bonus},
                                                {"Reach", GoalTypes::Reach},
                                                {"Tutorial", GoalTypes::Tutorial}});
    // Despite its name, this base is registered as a component, unlike ScreenBase and PopupBase.
    TypeRegistry::Component<GameObjectiveUIBase>("GameObjectiveUIBase");
    TypeRegistry::Component<GameObjectiveUIKills>("GameObjectiveUIKills");
    TypeRegistry::Component<GameObjectivesUI>("GameObjectivesUI");
    TypeRegistry::Component<CurrencyCounter>("CurrencyCounter");
    TypeRegistry::Component<ProgressCounter>("ProgressCounter");
    TypeRegistry::Component<TutorialUI>("TutorialUI");
    TypeRegistry::Component<TargetsUI>("TargetsUI");
    TypeRegistry::Component<WeaponUI>("WeaponUI");

    TypeRegistry::Component<ToggleButton>("ToggleButton");
    TypeRegistry::Component<TimeScaleLabel>("TimeScaleLabel");
    // Links the toggle to the engine's button in the registry, matching the C++ inheritance
    // through which ToggleButton reuses the button's Reflect and OnCreate.
    TypeRegistry::Inherits<ToggleButton, eng::Button>();

    TypeRegistry::Component<DebugMenu>("DebugMenu");
    // Five debug menu actions are callable by name, each under a string equal to its method's
    // identifier.
    TypeRegistry::Method<DebugMenu>("ShowContent", &DebugMenu::ShowContent);
    TypeRegistry::Method<DebugMenu>("ToggleContentVisible", &DebugMenu::ToggleContentVisible);
    TypeRegistry::Method<DebugMenu>("ShowPanel", &DebugMenu::ShowPanel);
    TypeRegistry::Method<DebugMenu>("HidePanel", &DebugMenu::HidePanel);
    TypeRegistry::Method<DebugMenu>("TogglePanel", &DebugMenu::TogglePanel);
}

}  // namespace game
