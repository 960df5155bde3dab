/*
 * Reads sound descriptions field by field, checking types and ranges. The readers do not stop the
 * caller on a problem: they record it through Fail and return a value of the right type, so the
 * caller must check Failed before using the result. Absent fields take the fallback passed in,
 * which is how layers inherit defaults. Number does the checking for every numeric field, and
 * Envelope, Filter and Layer build on it.
 */
#include "engine/audio/SynthReader.h"

#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr float kMaxSeconds = 120.0f;

std::optional<SynthWave> ParseWave(const std::string& name) {
    if (name == "sine") return SynthWave::Sine;
    if (name == "square") return SynthWave::Square;
    if (name == "saw") return SynthWave::Saw;
    if (name == "triangle") return SynthWave::Triangle;
    if (name == "noise") return SynthWave::Noise;
    return std::nullopt;
}

}  // namespace

// Returns 0 for a malformed name, which no valid note can produce. "Eb5" is semitone 4 - 1 = 3 in
// octave 5, so midi is 6 * 12 + 3 = 75 and the result is 440 * 2^(6/12), about 622 Hz.
float NoteNameFrequency(std::string_view note) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        // May go below 0, which the sum below handles: "Cb4" gives 60 - 1 = 59, the same as "B3".
        --semitone;
        ++i;
    }
    // A name such as "C#" ends here, before note[i] is read past its end.
    if (i >= note.size()) return 0;
    bool negative = false;
    if (note[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "A10" and "A4x" are both refused.
    if (i >= note.size() || i + 1 < note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
        return 0;
    const int octave = (note[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void SynthReader::Fail(const std::string& path, const std::string& problem) {
    // Keeps only the first problem, since later ones may just follow from it.
    if (!_error) _error = "Sound '" + _file + "': " + path + ": " + problem;
}

void SynthReader::Report() const {
    if (_error) Log::Error(*_error);
}

std::string SynthReader::Format(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so 0.02 arrives as "0.020000" and becomes "0.02". The
    // decimal point stops the trimming, so 20000 keeps its own zeros and loses only the point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

float SynthReader::Number(const nlohmann::json& object, const char* key, const std::string& path,
                          float fallback, float min, float max) {
    const std::string field = Join(path, key);
    const auto it = object.find(key);
    // The fallback is returned without a range check, so a caller may pass one outside min..max to
    // stand for "not given".
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
        Fail(field, "expected a number");
        return fallback;
    }
    // Compared as a double, so that a number too large for a float is refused before the final
    // conversion.
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < min || value > max) {
        Fail(field,
             Format(static_cast<float>(value)) + " is out of range " + Format(min) + ".." + Format(max));
        return fallback;
    }
    return static_cast<float>(value);
}

SynthEnvelope SynthReader::Envelope(const nlohmann::json& object, const std::string& path,
                                    const SynthEnvelope& fallback) {
    // Each field falls back on its own: an envelope giving only "release" keeps the inherited
    // attack, decay and the rest.
    SynthEnvelope e = fallback;
    if (!object.is_object()) {
        Fail(path, "expected an object");
        return e;
    }
    e.attack = Number(object, "attack", path, fallback.attack, 0, kMaxSeconds);
    e.decay = Number(object, "decay", path, fallback.decay, 0, kMaxSeconds);
    e.sustain = Number(object, "sustain", path, fallback.sustain, 0, 1);
    e.release = Number(object, "release", path, fallback.release, 0, kMaxSeconds);
    e.punch = Number(object, "punch", path, fallback.punch, 0, 4);
    e.curve = Number(object, "curve", path, fallback.curve, 1, 8);
    return e;
}

SynthFilter SynthReader::Filter(const nlohmann::json& object, const char* key, const std::string& path,
                                const SynthFilter& fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const std::string field = Join(path, key);
    SynthFilter f = fallback;
    if (it->is_number()) {
        f.cutoff = Number(object, key, path, 0, 0, 20000);
        // A bare number means a fixed cutoff: equal ends stop SweptFilter from sweeping, and an
        // inherited glide or resonance is dropped.
        f.cutoffEnd = f.cutoff;
        f.resonance = 0;
        return f;
    }
    if (!it->is_object()) {
        Fail(field, "expected a cutoff in Hz or an object with cutoff, cutoffEnd and resonance");
        return f;
    }
    f.cutoff = Number(*it, "cutoff", field, fallback.cutoff, 0, 20000);
    // Falls back to the cutoff just read, not to the inherited end. Giving only a cutoff of 800
    // over an inherited 4000 to 500 glide yields a steady 800.
    f.cutoffEnd = Number(*it, "cutoffEnd", field, f.cutoff, 0, 20000);
    f.resonance = Number(*it, "resonance", field, fallback.resonance, 0, 1);
    return f;
}

SynthLayer SynthReader::Layer(const nlohmann::json& o, const std::string& path, const SynthLayer& fallback) {
    // Starts as a copy of the fallback, so every field the object leaves out is inherited. On the
    // early returns below the layer is only partly read, but a failure has been recorded by then.
    SynthLayer layer = fallback;
    if (auto w = o.find("wave"); w != o.end()) {
        const std::optional<SynthWave> wave =
            w->is_string() ? ParseWave(w->get<std::string>()) : std::nullopt;
        if (!wave) {
            Fail(Join(path, "wave"), "expected one of sine, square, saw, triangle, noise");
            return layer;
        }
        layer.wave = *wave;
        // Noise without a frequency is white: a new value every sample.
        if (layer.wave == SynthWave::Noise && !o.contains("frequency") && !o.contains("note"))
            layer.frequency = layer.frequencyEnd = 0;
    }
    // Remembers whether the object sets its own pitch, which decides what frequencyEnd falls back
    // to.
    const bool pitched = o.contains("frequency") || o.contains("note");
    layer.frequency = Number(o, "frequency", path, layer.frequency, 0, 20000);
    if (auto n = o.find("note"); n != o.end()) {
        // A value that is not a string counts as a malformed name and fails the same way. When
        // both fields are given the note wins, though the frequency is still checked.
        const float f = n->is_string() ? NoteNameFrequency(n->get<std::string>()) : 0.0f;
        if (f <= 0) {
            Fail(Join(path, "note"), "expected a note name such as \"A4\" or \"C#3\"");
            return layer;
        }
        layer.frequency = f;
    }
    // A layer with its own pitch stays on it unless told to glide. Without this, a frequency of
    // 880 over the default layer would slide down to the default end of 440.
    layer.frequencyEnd =
        Number(o, "frequencyEnd", path, pitched ? layer.frequency : layer.frequencyEnd, 0, 20000);
    layer.slide = Number(o, "slide", path, layer.slide, -100, 100);
    layer.slideChange = Number(o, "slideChange", path, layer.slideChange, -1000, 1000);
    if (auto v = o.find("vibrato"); v != o.end()) {
        const std::string field = Join(path, "vibrato");
        if (!v->is_object()) {
            Fail(field, "expected an object with depth (semitones) and rate (Hz)");
            return layer;
        }
        layer.vibratoDepth = Number(*v, "depth", field, layer.vibratoDepth, 0, 12);
        layer.vibratoRate = Number(*v, "rate", field, layer.vibratoRate, 0, 50);
    }
    if (auto a = o.find("arpeggio"); a != o.end()) {
        const std::string field = Join(path, "arpeggio");
        if (!a->is_array()) {
            Fail(field, "expected a list of {at, semitones}");
            return layer;
        }
        // The object's own list replaces an inherited one instead of adding to it.
        layer.arpeggio.clear();
        for (std::size_t i = 0; i < a->size(); ++i) {
            const std::string step = field + "[" + std::to_string(i) + "]";
            if (!(*a)[i].is_object()) {
                Fail(step, "expected an object with at (s) and semitones");
                return layer;
            }
            SynthArpStep s;
            s.at = Number((*a)[i], "at", step, 0, 0, kMaxSeconds);
            s.semitones = Number((*a)[i], "semitones", step, 0, -48, 48);
            // Two steps at the same time are accepted; only going back in time fails.
            if (!layer.arpeggio.empty() && s.at < layer.arpeggio.back().at) {
                Fail(step + ".at", "steps must be in time order");
                return layer;
            }
            layer.arpeggio.push_back(s);
        }
    }
    layer.duty = Number(o, "duty", path, layer.duty, 0.02f, 0.98f);
    layer.dutySweep = Number(o, "dutySweep", path, layer.dutySweep, -10, 10);
    layer.lowPass = Filter(o, "lowpass", path, layer.lowPass);
    layer.highPass = Filter(o, "highpass", path, layer.highPass);
    layer.drive = Number(o, "drive", path, layer.drive, 0, 50);
    layer.gain = Number(o, "gain", path, layer.gain, 0, 4);
    if (auto e = o.find("envelope"); e != o.end())
        layer.envelope = Envelope(*e, Join(path, "envelope"), layer.envelope);
    // The limit of 1e9 lies below 2^32, so the cast cannot overflow; a fraction is cut off, so 2.7
    // becomes 2.
    layer.seed = static_cast<std::uint32_t>(Number(o, "seed", path, static_cast<float>(layer.seed), 1, 1e9f));
    return layer;
}

}  // namespace eng
