#pragma once
// Builds clips from small JSON descriptions, so every sound of the game is a few lines of text:
//
//   {"duration": 0.2, "peak": 0.8, "pitchVariation": 1, "volumeVariation": 0.15,
//    "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0.3, "release": 0.1, "punch": 0.5},
//    "oscillators": [{"wave": "square", "frequency": 440, "frequencyEnd": 220, "duty": 0.3,
//                     "lowpass": {"cutoff": 4000, "cutoffEnd": 800, "resonance": 0.4}, "gain": 0.5}]}
//
// Each oscillator (a layer) sounds for the whole clip unless it gives "start" and "duration"
// (seconds), and follows its own "envelope" or the clip's. Per layer: "wave" (sine, square, saw,
// triangle, noise: white, or held for 1/frequency seconds, a lower rumble), "frequency" or
// "note" ("A4"), the exponential glide to "frequencyEnd", "slide" and "slideChange" (octaves per
// second, and per second squared), "vibrato" {depth in semitones, rate in Hz}, "arpeggio"
// [{at, semitones}], square "duty" and "dutySweep", resonant "lowpass" and "highpass" (a
// cutoff, or {cutoff, cutoffEnd, resonance}), "drive" (soft clipping), "gain", "seed". The
// envelope is attack, decay from 1 + punch to the sustain level, sustain, and a release that ends
// with the span; "curve" above 1 bends decay and release toward an exponential. The clip may
// filter and drive the mix too, then scales it by "volume" or to a "peak". "pitchVariation"
// (semitones) and "volumeVariation" (fraction) let each play differ a little. A description
// with "format": "music" is a note sequence (see MusicSynth.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace eng {

class AssetDatabase;

class SoundSynth {
public:
    static constexpr int kDefaultSampleRate = 48000;  ///< Hz, the rate the mixer asks the device for.

    /// The clip for a description; nullptr and an error naming the file and the field when a
    /// value is missing, of the wrong kind or out of range.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& description, const std::string& name,
                                               const std::string& file);
    /// Parses the text first; broken JSON is reported with the file name.
    static std::shared_ptr<AudioClip> FromText(std::string_view text, const std::string& name,
                                               const std::string& file);

    /// The frequency of a note name ("A4", "C#3", "Eb5"); 0 for a malformed name.
    static float NoteFrequency(std::string_view note);

    /// The last steps of every description: optional drive, then scaling to a peak (when peak is
    /// above 0) or by the volume, then a clamp to -1..1.
    static void Finish(std::vector<float>& samples, float drive, float peak, float volume);
};

/// Makes the asset database build every file under sounds/ into an AudioClip (clip name = file
/// stem). Call at start-up, before anything is loaded.
void RegisterSoundKind(AssetDatabase& database);

}  // namespace eng
