#pragma once
// Builds clips from small JSON descriptions, so every sound of the game is a few lines of text:
//
//   {"duration": 0.2, "sampleRate": 44100, "volume": 1, "lowpass": 3000,
//    "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.3, "release": 0.1},
//    "oscillators": [{"wave": "sine", "frequency": 440, "frequencyEnd": 220, "gain": 0.5}]}
//
// Each oscillator sounds for the whole clip unless it gives "start" and "duration" (seconds), and
// then follows its own "envelope" or the clip's. "note": "A4" may replace "frequency" (equal
// temperament, A4 = 440 Hz). Waves: sine, square, saw, triangle, noise (white; with a frequency
// it is held for 1/frequency seconds at a time, a lower rumble). The frequency glides
// exponentially to frequencyEnd. The envelope is attack, decay to the sustain level, sustain,
// and a release that ends with the span. Noise is seeded ("seed"), so a sound is the same on
// every load.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace eng {

class AssetDatabase;

class SoundSynth {
public:
    /// The clip for a description; nullptr and an error naming the file and the field when a
    /// value is missing, of the wrong kind or out of range.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& description, const std::string& name,
                                               const std::string& file);
    /// Parses the text first; broken JSON is reported with the file name.
    static std::shared_ptr<AudioClip> FromText(std::string_view text, const std::string& name,
                                               const std::string& file);

    /// The frequency of a note name ("A4", "C#3", "Eb5"); 0 for a malformed name.
    static float NoteFrequency(std::string_view note);
};

/// Makes the asset database build every file under sounds/ into an AudioClip (clip name = file
/// stem). Call at start-up, before anything is loaded.
void RegisterSoundKind(AssetDatabase& database);

}  // namespace eng
