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

private:
    std::string _name;
    std::shared_ptr<const std::vector<float>> _samples;
    int _sampleRate;
};

}  // namespace eng
