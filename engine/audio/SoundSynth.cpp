#include "engine/audio/SoundSynth.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxDuration = 60.0f;  // seconds

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    float attack = 0.005f, decay = 0.0f, sustain = 1.0f, release = 0.005f;

    // Level at time t of a span of the given length.
    float At(float t, float length) const {
        auto ads = [&](float x) {
            if (x < attack) return x / attack;
            if (x < attack + decay) return 1.0f - (1.0f - sustain) * (x - attack) / decay;
            return sustain;
        };
        const float releaseStart = std::fmax(0.0f, length - release);
        if (t < releaseStart) return ads(t);
        if (release <= 0) return 0.0f;
        return ads(releaseStart) * std::fmax(0.0f, (length - t) / release);
    }
};

struct Oscillator {
    Wave wave = Wave::Sine;
    float frequency = 440, frequencyEnd = 440, gain = 0.5f, start = 0, duration = 0;
    Envelope envelope;
    std::uint32_t seed = 1;
};

// Reads fields and keeps the first error, naming the file and the field's path.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    bool Failed() const { return _error.has_value(); }
    void Fail(const std::string& path, const std::string& problem) {
        if (!_error) _error = "Sound '" + _file + "': " + path + ": " + problem;
    }
    void Report() const {
        if (_error) Log::Error(*_error);
    }

    float Number(const nlohmann::json& object, const char* key, const std::string& path, float fallback,
                 float min, float max) {
        const std::string field = path.empty() ? key : path + "." + key;
        const auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) {
            Fail(field, "expected a number");
            return fallback;
        }
        const double value = it->get<double>();
        if (!std::isfinite(value) || value < min || value > max) {
            Fail(field,
                 Format(static_cast<float>(value)) + " is out of range " + Format(min) + ".." + Format(max));
            return fallback;
        }
        return static_cast<float>(value);
    }

    Envelope ReadEnvelope(const nlohmann::json& object, const std::string& path, const Envelope& fallback) {
        Envelope e = fallback;
        if (!object.is_object()) {
            Fail(path, "expected an object");
            return e;
        }
        e.attack = Number(object, "attack", path, fallback.attack, 0, kMaxDuration);
        e.decay = Number(object, "decay", path, fallback.decay, 0, kMaxDuration);
        e.sustain = Number(object, "sustain", path, fallback.sustain, 0, 1);
        e.release = Number(object, "release", path, fallback.release, 0, kMaxDuration);
        return e;
    }

private:
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    std::string _file;
    std::optional<std::string> _error;
};

std::optional<Wave> ParseWave(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

std::uint32_t XorShift(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void Render(const Oscillator& osc, int rate, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(osc.start * rate));
    const auto count = static_cast<std::size_t>(std::lround(osc.duration * rate));
    std::uint32_t noiseState = osc.seed != 0 ? osc.seed : 1;
    float held = 0;
    double phase = 0;
    double noisePhase = 1;  // forces a first noise value
    const bool glide = osc.frequencyEnd != osc.frequency && osc.frequency > 0 && osc.frequencyEnd > 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float u = osc.duration > 0 ? t / osc.duration : 0;
        const double f = glide ? osc.frequency * std::pow(osc.frequencyEnd / osc.frequency, u)
                               : Mathf::LerpUnclamped(osc.frequency, osc.frequencyEnd, u);
        const double frac = phase - std::floor(phase);
        float value = 0;
        switch (osc.wave) {
            case Wave::Sine:
                value = static_cast<float>(std::sin(kTwoPi * phase));
                break;
            case Wave::Square:
                value = frac < 0.5 ? 1.0f : -1.0f;
                break;
            case Wave::Saw:
                value = static_cast<float>(2.0 * frac - 1.0);
                break;
            case Wave::Triangle:
                value = static_cast<float>(1.0 - 4.0 * std::fabs(frac - 0.5));
                break;
            case Wave::Noise:
                noisePhase += f > 0 ? f / rate : 1.0;
                if (noisePhase >= 1.0) {
                    noisePhase -= std::floor(noisePhase);
                    held = static_cast<float>(XorShift(noiseState)) / 4294967295.0f * 2.0f - 1.0f;
                }
                value = held;
                break;
        }
        out[first + i] += value * osc.gain * osc.envelope.At(t, osc.duration);
        phase += f / rate;
    }
}

}  // namespace

float SoundSynth::NoteFrequency(std::string_view note) {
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
        --semitone;
        ++i;
    }
    if (i >= note.size()) return 0;
    bool negative = false;
    if (note[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= note.size() || i + 1 < note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
        return 0;
    const int octave = (note[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

std::shared_ptr<AudioClip> SoundSynth::FromJson(const nlohmann::json& d, const std::string& name,
                                                const std::string& file) {
    Reader r(file);
    if (!d.is_object()) {
        r.Fail("(top level)", "expected an object");
        r.Report();
        return nullptr;
    }
    const float duration = r.Number(d, "duration", "", 0, 0.001f, kMaxDuration);
    if (!d.contains("duration")) r.Fail("duration", "missing (seconds)");
    const int rate = static_cast<int>(r.Number(d, "sampleRate", "", 44100, 8000, 96000));
    const float volume = r.Number(d, "volume", "", 1, 0, 4);
    const float lowpass = r.Number(d, "lowpass", "", 0, 0, 20000);
    Envelope envelope;
    if (auto it = d.find("envelope"); it != d.end()) envelope = r.ReadEnvelope(*it, "envelope", envelope);

    std::vector<Oscillator> oscillators;
    const auto list = d.find("oscillators");
    if (list == d.end() || !list->is_array() || list->empty()) {
        r.Fail("oscillators", "expected a non-empty list");
    } else {
        for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
            const nlohmann::json& o = (*list)[i];
            const std::string path = "oscillators[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                r.Fail(path, "expected an object");
                break;
            }
            Oscillator osc;
            osc.seed = static_cast<std::uint32_t>(i + 1);
            if (auto w = o.find("wave"); w != o.end()) {
                const std::optional<Wave> wave =
                    w->is_string() ? ParseWave(w->get<std::string>()) : std::nullopt;
                if (!wave) {
                    r.Fail(path + ".wave", "expected one of sine, square, saw, triangle, noise");
                    break;
                }
                osc.wave = *wave;
            }
            // Noise without a frequency is white: a new value every sample.
            osc.frequency = r.Number(o, "frequency", path, osc.wave == Wave::Noise ? 0.0f : 440.0f, 0, 20000);
            if (auto n = o.find("note"); n != o.end()) {
                const float f = n->is_string() ? NoteFrequency(n->get<std::string>()) : 0.0f;
                if (f <= 0) {
                    r.Fail(path + ".note", "expected a note name such as \"A4\" or \"C#3\"");
                    break;
                }
                osc.frequency = f;
            }
            osc.frequencyEnd = r.Number(o, "frequencyEnd", path, osc.frequency, 0, 20000);
            osc.gain = r.Number(o, "gain", path, 0.5f, 0, 4);
            osc.start = r.Number(o, "start", path, 0, 0, duration);
            osc.duration = r.Number(o, "duration", path, duration - osc.start, 0, kMaxDuration);
            osc.seed =
                static_cast<std::uint32_t>(r.Number(o, "seed", path, static_cast<float>(osc.seed), 1, 1e9f));
            osc.envelope = envelope;
            if (auto e = o.find("envelope"); e != o.end())
                osc.envelope = r.ReadEnvelope(*e, path + ".envelope", envelope);
            oscillators.push_back(osc);
        }
    }
    if (r.Failed()) {
        r.Report();
        return nullptr;
    }

    std::vector<float> samples(static_cast<std::size_t>(std::lround(duration * rate)), 0.0f);
    for (const Oscillator& osc : oscillators)
        Render(osc, rate, samples);
    if (lowpass > 0) {
        const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * lowpass / static_cast<float>(rate));
        float y = 0;
        for (float& x : samples)
            x = y += a * (x - y);
    }
    for (float& x : samples)
        x = Mathf::Clamp(x * volume, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(name, std::move(samples), rate);
}

std::shared_ptr<AudioClip> SoundSynth::FromText(std::string_view text, const std::string& name,
                                                const std::string& file) {
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        Log::Error("Sound '" + file + "': not valid JSON");
        return nullptr;
    }
    return FromJson(description, name, file);
}

void RegisterSoundKind(AssetDatabase& database) {
    database.RegisterKind("sounds", [](AssetDatabase&, const AssetSource& source) {
        const std::string name = std::filesystem::path(source.id).filename().string();
        return LoadedAsset::Of(SoundSynth::FromText(source.text, name, source.file));
    });
}

}  // namespace eng
