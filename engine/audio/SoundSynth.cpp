/*
 * Turns a JSON description into an AudioClip. FromText parses the text and hands it to FromJson,
 * which passes music on to MusicSynth and otherwise reads every field through one SynthReader. A
 * problem there is logged and gives nullptr; a good description becomes a closure that the clip
 * renders from. The closure sums the layers, filters the sum, then lets Finish set the level.
 */
#include "engine/audio/SoundSynth.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthReader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr float kMaxDuration = 60.0f;  // seconds of one effect; music has its own limit

}  // namespace

float SoundSynth::NoteFrequency(std::string_view note) {
    return NoteNameFrequency(note);
}

void SoundSynth::Finish(std::vector<float>& samples, float drive, float peak, float volume) {
    if (drive > 0) {
        // Normalises so that an input of 1 still comes out as 1. With drive 1, SoftClip(2) is
        // about 0.984, so an input of 0.5 becomes SoftClip(1) = 0.778, then about 0.79: quiet
        // parts gain most.
        const float norm = 1.0f / SoftClip(1.0f + drive);
        for (float& x : samples)
            x = SoftClip(x * (1.0f + drive)) * norm;
    }
    float scale = volume;
    if (peak > 0) {
        float measured = 0;
        for (const float x : samples)
            measured = std::fmax(measured, std::fabs(x));
        // The peak is measured after the drive and replaces the volume: a loudest sample of 1.6
        // with peak 0.8 gives scale 0.5. A silent buffer keeps the volume, which avoids dividing
        // by zero.
        if (measured > 0) scale = peak / measured;
    }
    for (float& x : samples)
        x = std::fmax(-1.0f, std::fmin(1.0f, x * scale));
}

std::shared_ptr<AudioClip> SoundSynth::FromJson(const nlohmann::json& d, const std::string& name,
                                                const std::string& file) {
    if (d.is_object() && d.value("format", "") == "music") return MusicSynth::FromJson(d, name, file);
    SynthReader r(file);
    if (!d.is_object()) {
        r.Fail("(top level)", "expected an object");
        r.Report();
        return nullptr;
    }
    const float duration = r.Number(d, "duration", "", 0, 0.001f, kMaxDuration);
    // Number returns its fallback for an absent field without complaint, so a missing duration has
    // to be failed here.
    if (!d.contains("duration")) r.Fail("duration", "missing (seconds)");
    const int rate = static_cast<int>(r.Number(d, "sampleRate", "", kDefaultSampleRate, 8000, 96000));
    const float volume = r.Number(d, "volume", "", 1, 0, 4);
    const float peak = r.Number(d, "peak", "", 0, 0, 1);
    const float drive = r.Number(d, "drive", "", 0, 0, 50);
    const float pitchVariation = r.Number(d, "pitchVariation", "", 0, 0, 12);
    const float volumeVariation = r.Number(d, "volumeVariation", "", 0, 0, 1);
    // An absent filter keeps cutoff 0, which FilterBuffer treats as off.
    const SynthFilter lowPass = r.Filter(d, "lowpass", "", SynthFilter{});
    const SynthFilter highPass = r.Filter(d, "highpass", "", SynthFilter{});
    // What an oscillator inherits for fields it leaves out; the clip's envelope is put in here so
    // that each layer can still override it.
    SynthLayer defaults;
    if (auto it = d.find("envelope"); it != d.end())
        defaults.envelope = r.Envelope(*it, "envelope", defaults.envelope);

    std::vector<SynthLayer> layers;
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
            // Gives each layer a different default seed, so stacked noise layers do not repeat the
            // same values. It starts at 1, the lowest seed the reader accepts.
            defaults.seed = static_cast<std::uint32_t>(i + 1);
            SynthLayer layer = r.Layer(o, path, defaults);
            layer.start = r.Number(o, "start", path, 0, 0, duration);
            // By default a layer lasts to the clip's end: in a 2 s clip, a start of 0.5 gives 1.5
            // s. A longer explicit duration is allowed, as RenderLayer drops what falls past the
            // buffer.
            layer.duration = r.Number(o, "duration", path, duration - layer.start, 0, kMaxDuration);
            layers.push_back(std::move(layer));
        }
    }
    if (r.Failed()) {
        r.Report();
        return nullptr;
    }

    // Checked above on this thread; the samples render in the background while the game loads on.
    const auto count = static_cast<std::size_t>(std::lround(duration * rate));
    // Captures by value because the closure can run after this call has returned and its locals
    // are gone.
    auto render = [=, layers = std::move(layers)] {
        std::vector<float> samples(count, 0.0f);
        for (const SynthLayer& layer : layers)
            RenderLayer(layer, rate, samples);
        FilterBuffer(lowPass, false, rate, samples);
        FilterBuffer(highPass, true, rate, samples);
        Finish(samples, drive, peak, volume);
        return samples;
    };
    auto clip = std::make_shared<AudioClip>(name, static_cast<int>(count), rate, std::move(render));
    clip->SetVariation(pitchVariation, volumeVariation);
    return clip;
}

std::shared_ptr<AudioClip> SoundSynth::FromText(std::string_view text, const std::string& name,
                                                const std::string& file) {
    // With exceptions turned off, broken text yields a discarded value instead of throwing.
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        Log::Error("Sound '" + file + "': not valid JSON");
        return nullptr;
    }
    return FromJson(description, name, file);
}

void RegisterSoundKind(AssetDatabase& database) {
    database.RegisterKind("sounds", [](AssetDatabase&, const AssetSource& source) {
        // The last part of the id names the clip, while the file path goes into error messages.
        const std::string name = std::filesystem::path(source.id).filename().string();
        return LoadedAsset::Of(SoundSynth::FromText(source.text, name, source.file));
    });
}

}  // namespace eng
