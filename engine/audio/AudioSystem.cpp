#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

AudioSystem::AudioSystem() {
    const Engine* engine = Engine::Current();
    if (!engine || engine->Headless()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio subsystem (") + SDL_GetError() +
                     "); sounds are mixed but not heard");
        return;
    }
    _subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        Log::Warning(std::string("Audio: no output device (") + SDL_GetError() +
                     "); sounds are mixed but not heard");
        return;
    }
    _rate = have.freq;
    SDL_PauseAudioDevice(_device, 0);
}

AudioSystem::~AudioSystem() {
    if (_device != 0) SDL_CloseAudioDevice(_device);  // waits for a running callback
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* system = static_cast<AudioSystem*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    system->MixInto(reinterpret_cast<float*>(stream), frames);
}

bool AudioSystem::SetFloat(std::string_view parameter, float decibels) {
    std::lock_guard lock(_mutex);
    if (_mixer.SetFloat(parameter, decibels)) return true;
    Log::Warning("AudioMixer: no exposed parameter '" + std::string(parameter) +
                 "' (or the value is not a number)");
    return false;
}

bool AudioSystem::GetFloat(std::string_view parameter, float& decibels) const {
    std::lock_guard lock(_mutex);
    return _mixer.GetFloat(parameter, decibels);
}

void AudioSystem::SetVolumeDb(AudioGroup group, float decibels) {
    std::lock_guard lock(_mutex);
    _mixer.SetVolumeDb(group, decibels);
}

float AudioSystem::NextRandom() {
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    return static_cast<float>(_randomState) / 4294967295.0f * 2.0f - 1.0f;
}

float AudioSystem::Loudness(const Voice& v) const {
    // The master gain is left out: it is the same for all and is 0 while muted.
    const float group = v.group == AudioGroup::Master ? 1.0f : AudioMixer::DbToGain(_mixer.VolumeDb(v.group));
    return v.volume * v.peak * group;
}

std::size_t AudioSystem::WeakestLocked() const {
    std::size_t weakest = 0;
    for (std::size_t i = 1; i < _voices.size(); ++i) {
        const Voice& a = _voices[i];
        const Voice& b = _voices[weakest];
        if (a.loop != b.loop ? !a.loop : Loudness(a) < Loudness(b)) weakest = i;
    }
    return weakest;
}

AudioSystem::VoiceId AudioSystem::Play(const AudioClip& clip, const PlayParams& params) {
    if (clip.SampleCount() == 0) return 0;
    std::lock_guard lock(_mutex);
    Voice v;
    v.owner = params.owner;
    // A clip still rendering starts its voice silently, so nobody waits on the render here.
    bool ready = false;
    try {
        ready = clip.IsReady();
        if (ready) {
            if (const std::shared_ptr<const StreamSource>& stream = clip.Stream()) {
                OpenStream(v, *stream);
            } else {
                v.samples = clip.SharedPcm();
                v.length = v.samples->size();
            }
            v.peak = clip.Peak();
        } else {
            v.pending = clip.Pending();
            v.peak = 1.0f;  // full scale until known: a waiting voice is not the first dropped
        }
    } catch (const std::exception& e) {
        return Recover("AudioSystem",
                       "clip '" + clip.Name() + "' has no samples (its render failed: " + e.what() + ")",
                       "it is not played", VoiceId{0});
    }
    v.position = 0;
    v.clipRate = clip.SampleRate();
    v.pitch = params.pitch > 0 && std::isfinite(params.pitch) ? params.pitch : 1.0f;
    if (params.pitchVariation > 0 && std::isfinite(params.pitchVariation))
        v.pitch *= std::exp2(std::min(params.pitchVariation, 12.0f) * NextRandom() / 12.0f);
    v.step = static_cast<double>(v.pitch) * v.clipRate / _rate;
    v.volume = std::max(0.0f, std::isfinite(params.volume) ? params.volume : 0.0f);
    if (params.volumeVariation > 0 && std::isfinite(params.volumeVariation))
        v.volume *= 1.0f - std::min(params.volumeVariation, 1.0f) * 0.5f * (NextRandom() + 1.0f);
    v.loop = params.loop;
    v.group = params.group;
    if (static_cast<int>(_voices.size()) >= _voiceLimit) {
        const std::size_t weakest = WeakestLocked();
        const Voice& w = _voices[weakest];
        const bool wins = v.loop != w.loop ? v.loop : Loudness(v) > Loudness(w);
        if (!wins) return 0;
        _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(weakest));
    }
    v.id = _nextId++;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

int AudioSystem::VoiceLimit() const {
    std::lock_guard lock(_mutex);
    return _voiceLimit;
}

void AudioSystem::SetVoiceLimit(int limit) {
    std::lock_guard lock(_mutex);
    _voiceLimit = std::max(1, limit);
    while (static_cast<int>(_voices.size()) > _voiceLimit)
        _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(WeakestLocked()));
}

float AudioSystem::VoiceVolume(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = FindLocked(voice);
    return v ? v->volume : 0.0f;
}

AudioSystem::Voice* AudioSystem::FindLocked(VoiceId voice) {
    for (Voice& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindLocked(VoiceId voice) const {
    for (const Voice& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void AudioSystem::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::StopOwner(std::uint64_t owner) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioSystem::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = FindLocked(voice)) v->volume = std::max(0.0f, std::isfinite(volume) ? volume : 0.0f);
}

void AudioSystem::SetPitch(VoiceId voice, float pitch) {
    if (!(pitch > 0) || !std::isfinite(pitch)) return;
    std::lock_guard lock(_mutex);
    if (Voice* v = FindLocked(voice)) {
        v->pitch = pitch;
        v->step = static_cast<double>(pitch) * v->clipRate / _rate;
    }
}

void AudioSystem::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* v = FindLocked(voice)) v->loop = loop;
}

int AudioSystem::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void AudioSystem::MixInto(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    MixLocked(out, frames);
}

void AudioSystem::OpenStream(Voice& v, const StreamSource& source) {
    v.stream = source.Open();
    v.length = v.stream->Length();
    v.window.reserve(kStreamWindow);
}

void AudioSystem::TakeRendered(Voice& v, const AudioClip::Rendered& rendered) {
    if (rendered.stream) {
        OpenStream(v, *rendered.stream);
    } else {
        v.samples = rendered.samples;
        v.length = v.samples->size();
    }
    v.peak = rendered.peak;
}

float AudioSystem::StreamSample(Voice& v, std::size_t index) {
    if (index - v.windowStart < v.window.size()) return v.window[index - v.windowStart];
    // Played on, the window moves to the samples that follow and keeps its last one, which a
    // voice playing slower than the clip's rate still reads; any other jump makes the stream seek.
    const std::size_t end = v.windowStart + v.window.size();
    const bool onward = index == end && !v.window.empty();
    const std::int16_t last = onward ? v.window.back() : 0;
    if (!onward) v.stream->Seek(index);
    const std::size_t kept = onward ? 1 : 0;
    const std::size_t count = std::min(kStreamWindow - kept, v.length - index);
    v.window.resize(kept + count);  // within the reserved window: no allocation on the audio thread
    if (onward) v.window[0] = last;
    v.stream->Read(v.window.data() + kept, count);
    v.windowStart = index - kept;
    return v.window[kept];
}

void AudioSystem::MixLocked(float* out, int frames) {
    if (out) std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (Voice& v : _voices) {
        if (v.pending.valid()) {
            if (v.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
            try {
                TakeRendered(v, v.pending.get());
            } catch (...) {
                // The render failed (its clip's reader hears why); on the audio thread the voice
                // simply ends, silent, instead of taking the thread down.
                v.samples = std::make_shared<const AudioClip::Pcm>();
                v.stream.reset();
                v.length = 0;
                v.loop = false;
            }
            v.pending = {};
        }
        const auto length = static_cast<double>(v.length);
        const float gain = v.volume * _mixer.EffectiveGain(v.group);
        const float pcmGain = gain / AudioClip::kPcmFullScale;  // PCM steps to output level
        // A muted stream still makes its samples as it goes, so unmuting it never has to catch
        // up on minutes of music inside one callback.
        if (!out || (gain <= 0 && !v.stream)) {
            v.position += v.step * frames;  // nothing to hear: only time passes
            if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring samples (wrapping for loops).
            const auto i = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(i));
            const std::size_t next = i + 1 < v.length ? i + 1 : (v.loop ? 0 : i);
            float sample = 0;
            if (v.stream) {
                // A voice at the clip's own rate (music) never reads a next sample, so the end
                // of a loop sends its stream back to the start only once, as the loop wraps.
                const float a = StreamSample(v, i);
                sample = (frac == 0 ? a : a + (StreamSample(v, next) - a) * frac) * pcmGain;
            } else {
                const AudioClip::Pcm& s = *v.samples;
                const auto a = static_cast<float>(s[i]);
                sample = (a + (static_cast<float>(s[next]) - a) * frac) * pcmGain;
            }
            out[static_cast<std::size_t>(f) * kChannels] += sample;
            out[static_cast<std::size_t>(f) * kChannels + 1] += sample;
            v.position += v.step;
        }
        if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
    }
    std::erase_if(_voices, [](const Voice& v) {
        return !v.pending.valid() && !v.loop && v.position >= static_cast<double>(v.length);
    });
    if (out) LimitLocked(out, frames);
}

void AudioSystem::LimitLocked(float* out, int frames) {
    // Instant attack, smooth release: the envelope is never below the frame's peak, so the output
    // never exceeds the ceiling; below it the mix passes untouched.
    const float release = std::exp(-1.0f / (kLimiterRelease * static_cast<float>(_rate)));
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<std::size_t>(f) * kChannels;
        float peak = 0;
        for (int c = 0; c < kChannels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        _limiterEnvelope = std::max(peak, _limiterEnvelope * release);
        if (_limiterEnvelope <= kLimiterCeiling) continue;
        const float gain = kLimiterCeiling / _limiterEnvelope;
        for (int c = 0; c < kChannels; ++c)
            frame[c] *= gain;
    }
}

void AudioSystem::AfterUpdate() {
    if (HasDevice()) return;
    // Without a device nothing pulls samples: advance the voices by the frame's time so that
    // one-shots end and IsPlaying stays truthful.
    _pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * _rate;
    const auto frames = static_cast<int>(_pendingFrames);
    if (frames <= 0) return;
    _pendingFrames -= frames;
    std::lock_guard lock(_mutex);
    MixLocked(nullptr, frames);
}

}  // namespace eng
