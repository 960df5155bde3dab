#pragma once
// A sound in memory: mono float samples at a sample rate. The sample buffer is shared with the
// voices playing it, so a clip may go away while it still sounds.

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    /// samples are nominally -1..1; sampleRate in Hz. [Limit: sampleRate >= 1]
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    /// The clip's name: its asset id's last part ("Shot" for "sounds/Shot").
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int SampleCount() const { return static_cast<int>(_samples->size()); }
    /// Seconds.
    float Length() const { return static_cast<float>(_samples->size()) / static_cast<float>(_sampleRate); }
    const std::vector<float>& Samples() const { return *_samples; }
    const std::shared_ptr<const std::vector<float>>& SharedSamples() const { return _samples; }

    /// How much each play may differ, so a sound heard many times in a row does not repeat
    /// exactly: pitch by up to +-pitchSemitones, volume down by up to volumeFraction.
    /// [Limit: pitchSemitones 0..12, volumeFraction 0..1]
    void SetVariation(float pitchSemitones, float volumeFraction);
    float PitchVariation() const { return _pitchVariation; }    ///< [Units: semitones]
    float VolumeVariation() const { return _volumeVariation; }  ///< Fraction of the volume.
    /// The largest absolute sample, measured once at creation; the voice cap ranks voices by it.
    float Peak() const { return _peak; }

private:
    std::string _name;
    std::shared_ptr<const std::vector<float>> _samples;
    int _sampleRate;
    float _pitchVariation = 0;
    float _volumeVariation = 0;
    float _peak = 0;
};

}  // namespace eng
