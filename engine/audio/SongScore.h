#pragma once
// A song as the synthesiser plays it: every note of every instrument as a layer, in the order
// they are played, and what the loop carries round from its end to its start (the releases that
// ring past the end, the echo lines' state). SongSource fills in the carried state and the scale;
// SongStream plays it.

#include <cstddef>
#include <vector>

#include "engine/audio/SynthLayer.h"

namespace eng {

struct SongScore {
    /// One instrument that plays.
    struct Track {
        std::vector<SynthLayer> notes;  ///< In play order: each starts no earlier than the one before.
        std::size_t echoDelay = 0;      ///< 0: no echo. [Units: samples]
        float echoFeedback = 0;         ///< [Limit: 0..0.95]
        float echoMix = 0;              ///< [Limit: 0..1]
        /// A loop's samples past its end (up to the longest release), which sound at its start.
        std::vector<float> tail;
        /// The echo line as the loop starts, oldest value first (the state after one round).
        std::vector<float> echoLine;
        /// What the first echoDelay samples of the loop hear: the line's values at the end of the
        /// second round, oldest first.
        std::vector<float> echoWrap;
        std::size_t mostVoices = 0;  ///< The most notes that sound at once.
    };

    int sampleRate = 48000;    ///< [Units: Hz]
    bool loop = true;          ///< A loop folds its tail onto its start and runs its echoes round.
    std::size_t length = 0;    ///< Samples of the clip.
    std::size_t steps = 0;     ///< Samples the steps take (a loop's length). [Units: samples]
    std::size_t rendered = 0;  ///< Samples a note may sound into: the steps and the longest release.
    std::vector<Track> tracks;
    float scale = 1;  ///< The mix is multiplied by this, then clamped to -1..1.
};

}  // namespace eng
