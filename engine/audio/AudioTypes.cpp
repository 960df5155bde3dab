#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterAudioTypes() {
    TypeRegistry::Enum<AudioGroup>(
        "AudioGroup",
        {{"Master", AudioGroup::Master}, {"Sounds", AudioGroup::Sounds}, {"Music", AudioGroup::Music}});
    TypeRegistry::Component<AudioSource>("AudioSource");
    // Bindable from authored events (a button that plays its source).
    TypeRegistry::Method<AudioSource>("Play", &AudioSource::Play);
    TypeRegistry::Method<AudioSource>("Stop", &AudioSource::Stop);
}

}  // namespace eng
