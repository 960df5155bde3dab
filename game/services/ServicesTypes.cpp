/*
 * Registers the service components, the sound configuration and the family of sound components
 * with the type registry, each under a string equal to its class name. The base type comes first,
 * then the concrete sound components, then their inheritance links, and last the two methods
 * offered by name on the base.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/services/PlaySound.h"
#include "game/services/PlaySoundOnClick.h"
#include "game/services/PlaySoundOnEnable.h"
#include "game/services/PlaySoundOnGameState.h"
#include "game/services/SoundConfig.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationsManager.h"

namespace game {

void RegisterServicesTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<AnalyticsManager>("AnalyticsManager");
    TypeRegistry::Component<MonetizationManager>("MonetizationManager");
    TypeRegistry::Config<SoundConfig>("SoundConfig");
    TypeRegistry::Component<SoundManager>("SoundManager");
    TypeRegistry::Component<VibrationsManager>("VibrationsManager");
    TypeRegistry::Abstract<PlaySoundBase>("PlaySoundBase");
    // PlaySound adds nothing to its base, but the base is registered as abstract, so this is the
    // entry for a sound component without a trigger of its own.
    TypeRegistry::Component<PlaySound>("PlaySound");
    TypeRegistry::Component<PlaySoundOnClick>("PlaySoundOnClick");
    TypeRegistry::Component<PlaySoundOnEnable>("PlaySoundOnEnable");
    TypeRegistry::Component<PlaySoundOnGameState>("PlaySoundOnGameState");
    // A new sound component needs a link here as well as its Component entry, since Play and Stop
    // are registered on PlaySoundBase alone.
    TypeRegistry::Inherits<PlaySound, PlaySoundBase>();
    TypeRegistry::Inherits<PlaySoundOnClick, PlaySoundBase>();
    TypeRegistry::Inherits<PlaySoundOnEnable, PlaySoundBase>();
    TypeRegistry::Inherits<PlaySoundOnGameState, PlaySoundBase>();
    // Authored events (animation events, buttons) may start and stop any sound component.
    TypeRegistry::Method<PlaySoundBase>("Play", &PlaySoundBase::Play);
    TypeRegistry::Method<PlaySoundBase>("Stop", &PlaySoundBase::Stop);
}

}  // namespace game
