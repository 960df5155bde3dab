#pragma once
// Reads the fields of sound and music descriptions, keeping the first error with the file and
// the field's path ("oscillators[2].envelope.sustain"), so a broken description names its fault.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SynthLayer.h"

namespace eng {

class SynthReader {
public:
    explicit SynthReader(std::string file) : _file(std::move(file)) {}

    bool Failed() const { return _error.has_value(); }
    void Fail(const std::string& path, const std::string& problem);
    /// Logs the first error, if any.
    void Report() const;

    /// A number within min..max, or the fallback when the key is absent.
    float Number(const nlohmann::json& object, const char* key, const std::string& path, float fallback,
                 float min, float max);
    SynthEnvelope Envelope(const nlohmann::json& object, const std::string& path,
                           const SynthEnvelope& fallback);
    /// "lowpass": 3000 or {"cutoff": 3000, "cutoffEnd": 300, "resonance": 0.5}.
    SynthFilter Filter(const nlohmann::json& object, const char* key, const std::string& path,
                       const SynthFilter& fallback);
    /// The layer's sound: wave, pitch and its movement, duty, filters, drive, gain and envelope.
    /// Timing (start, duration) is left to the caller. Fields absent keep the fallback's values.
    SynthLayer Layer(const nlohmann::json& object, const std::string& path, const SynthLayer& fallback);

    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    static std::string Format(float v);

    std::string _file;
    std::optional<std::string> _error;
};

/// The frequency of a note name ("A4", "C#3", "Eb5"); 0 for a malformed name.
float NoteNameFrequency(std::string_view note);

}  // namespace eng
