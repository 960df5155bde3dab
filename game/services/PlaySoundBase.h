// A component that plays one clip through the sound manager: once, or looping as music.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class PlaySoundBase : public eng::Component {
public:
    void Reflect(eng::Fields& f) override;

    /// Music when the component loops, a one-shot otherwise.
    void Play();
    /// Stops the music of this clip name.
    void Stop();

protected:
    std::string _clipName;
    bool _loop = false;  ///< Plays the clip as music.
};

}  // namespace game
