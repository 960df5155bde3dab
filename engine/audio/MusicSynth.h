#pragma once
// Makes a note sequence into one clip that loops without a seam, streamed: the clip keeps the
// notes, and every voice playing it synthesises the samples as it reaches them (SongSource,
// SongStream), so a minute of music never lies in memory as samples:
//
//   {"format": "music", "tempo": 112, "stepsPerBeat": 4, "peak": 0.7,
//    "instruments": {"bass": {"wave": "saw", "lowpass": 900, "gain": 0.4,
//                             "envelope": {"attack": 0.005, "decay": 0.2, "sustain": 0.6, "release": 0.08}},
//                    "kick": {"wave": "sine", "note": "C3", "glide": -30, ...}},
//    "patterns": {"A": {"bass": "C2 - . C2 | Eb2 - G2 .", "kick": "x . . ."}},
//    "order": ["A", "A", "B"]}
//
// An instrument is a synthesiser layer (every field of a sound's oscillator) plus "glide"
// (semitones the pitch falls or rises over a note) and an optional "echo" {time (s), feedback,
// mix}. A pattern gives each instrument a line of steps: a note ("C4"), a chord ("C4+E4+G4"), "x"
// for the instrument's own note, "-" to hold the previous note a step longer, "." for a rest;
// "|" only helps the eye. A line shorter than its pattern repeats to fill it. The song plays the
// patterns in order; notes still sounding at the end, and echoes, wrap round to the start, so
// the loop point cannot be heard. "loop": false makes a one-shot (a jingle) instead: the clip
// lasts until its last note has died away, and echoes are left out.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace eng {

class MusicSynth {
public:
    static constexpr float kMaxSeconds = 300.0f;  ///< Longest song. [Units: s]

    /// The streamed clip of a song; nullptr and an error naming the file and the field when the
    /// song is malformed.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& description, const std::string& name,
                                               const std::string& file);
};

}  // namespace eng
