#pragma once
// Volumes of the three mixer groups in decibels. Sounds and Music feed Master, so a source's gain
// is its group's gain times the master gain (a source routed to Master gets the master gain only).
// The exposed parameters are "MasterVolume", "SoundsVolume" and "MusicVolume".

#include <array>
#include <string_view>

namespace eng {

enum class AudioGroup : int {
    Master = 0,
    Sounds = 1,
    Music = 2,
};

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;  ///< At or below this a group is silent.
    static constexpr float kMaxDb = 20.0f;       ///< Louder settings are clamped here.

    /// 10^(dB/20), and exactly 0 at or below kSilenceDb.
    static float DbToGain(float decibels);

    /// Sets an exposed parameter (dB); false and nothing changed for an unknown name or a NaN.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    float VolumeDb(AudioGroup group) const { return _volumeDb[Index(group)]; }
    void SetVolumeDb(AudioGroup group, float decibels);
    /// The linear gain a source routed to this group gets, master included.
    float EffectiveGain(AudioGroup group) const;

private:
    static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }
    std::array<float, 3> _volumeDb{0.0f, 0.0f, 0.0f};
};

}  // namespace eng
