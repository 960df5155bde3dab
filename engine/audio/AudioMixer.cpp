/*
 * Keeps one decibel value per group and converts to linear gain only when asked. Named parameters
 * resolve to a group index, and the setters clamp before storing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// In the order of AudioGroup: SetFloat casts the position found here to the enum.
constexpr std::string_view kParameters[3] = {"MasterVolume", "SoundsVolume", "MusicVolume"};

}  // namespace

float AudioMixer::DbToGain(float decibels) {
    if (!(decibels > kSilenceDb)) return 0.0f;  // NaN reads as silence too
    // 20 dB gives 10 and -20 dB gives 0.1; anything above kMaxDb counts as kMaxDb.
    return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    if (std::isnan(decibels)) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (parameter == kParameters[i]) {
            SetVolumeDb(static_cast<AudioGroup>(i), decibels);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (std::size_t i = 0; i < 3; ++i) {
        if (parameter == kParameters[i]) {
            decibels = _volumeDb[i];
            return true;
        }
    }
    return false;
}

void AudioMixer::SetVolumeDb(AudioGroup group, float decibels) {
    if (std::isnan(decibels)) return;
    _volumeDb[Index(group)] = std::clamp(decibels, kSilenceDb, kMaxDb);
}

float AudioMixer::EffectiveGain(AudioGroup group) const {
    const float master = DbToGain(_volumeDb[Index(AudioGroup::Master)]);
    if (group == AudioGroup::Master) return master;
    // Sounds at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
    return master * DbToGain(_volumeDb[Index(group)]);
}

}  // namespace eng
