#pragma once
// Loudness and brightness of a clip, as a sound designer reads them off a meter: length, peak,
// RMS level and spectral centroid.

#include "engine/audio/AudioClip.h"

namespace eng {

struct ClipMeasure {
    float length = 0;     ///< [Units: s]
    float peakDb = -120;  ///< Largest sample. [Units: dBFS]
    float rmsDb = -120;   ///< Over the whole clip. [Units: dBFS]
    float centroid = 0;   ///< Power-weighted mean frequency of the whole clip. [Units: Hz]

    static ClipMeasure Of(const AudioClip& clip);
};

}  // namespace eng
