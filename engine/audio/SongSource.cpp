#include "engine/audio/SongSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SongStream.h"
#include "engine/audio/SynthVoice.h"
#include "engine/audio/TrackPlayer.h"

namespace eng {

namespace {

// The samples a loop's notes sound past its end, summed in play order as the whole track has them.
// The tail is as long as this track's own notes ring on, not the song's longest release.
void MeasureTail(const SongScore& score, SongScore::Track& track) {
    std::size_t end = score.steps;
    for (const SynthLayer& layer : track.notes) {
        const std::size_t first = SynthVoice::FirstSample(layer, score.sampleRate);
        if (first < score.rendered)
            end = std::max(end, first + SynthVoice(layer, score.sampleRate, score.rendered - first).Count());
    }
    track.tail.assign(end - score.steps, 0.0f);
    std::vector<float> note;
    for (const SynthLayer& layer : track.notes) {
        const std::size_t first = SynthVoice::FirstSample(layer, score.sampleRate);
        if (first >= score.rendered) continue;
        SynthVoice voice(layer, score.sampleRate, score.rendered - first);
        if (first + voice.Count() <= score.steps) continue;
        note.assign(voice.Count(), 0.0f);
        voice.Render(note.data(), note.size());
        for (std::size_t k = std::max(first, score.steps); k < first + note.size(); ++k)
            track.tail[k - score.steps] += note[k - first];
    }
}

// The echo line's state after the first and after the second round of the loop.
void MeasureEchoLine(const SongScore& score, SongScore::Track& track) {
    const std::size_t delay = track.echoDelay;
    std::vector<float> line(delay, 0.0f);
    std::vector<float> block(SongStream::kBlock);
    std::size_t slot = 0;
    TrackPlayer player(score, track);
    auto rotated = [&] {
        std::vector<float> oldestFirst(delay);
        for (std::size_t k = 0; k < delay; ++k)
            oldestFirst[k] = line[(slot + k) % delay];
        return oldestFirst;
    };
    for (int round = 0; round < 2; ++round) {
        player.Restart();
        for (std::size_t at = 0; at < score.length; at += block.size()) {
            const std::size_t n = std::min(block.size(), score.length - at);
            player.Render(block.data(), n);
            for (std::size_t j = 0; j < n; ++j) {
                const float delayed = line[slot];
                line[slot] = block[j] + track.echoFeedback * delayed;
                slot = slot + 1 == delay ? 0 : slot + 1;
            }
        }
        (round == 0 ? track.echoLine : track.echoWrap) = rotated();
    }
}

float Scaled(float sample, float scale) {
    return std::fmax(-1.0f, std::fmin(1.0f, sample * scale));
}

}  // namespace

std::shared_ptr<const SongSource> SongSource::Prepare(SongScore score, float peak, float volume) {
    for (SongScore::Track& track : score.tracks) {
        if (score.loop) MeasureTail(score, track);
        if (track.echoDelay > 0) MeasureEchoLine(score, track);
    }
    auto shared = std::make_shared<SongScore>(std::move(score));
    float highest = 0, lowest = 0;
    std::vector<std::size_t> mostVoices;
    {
        SongStream stream(shared);
        std::vector<float> block(SongStream::kBlock);
        for (std::size_t at = 0; at < shared->length; at += block.size()) {
            const std::size_t n = std::min(block.size(), shared->length - at);
            stream.MixUnscaled(block.data(), n);
            for (std::size_t j = 0; j < n; ++j) {
                highest = std::fmax(highest, block[j]);
                lowest = std::fmin(lowest, block[j]);
            }
        }
        mostVoices = stream.MostVoices();
    }
    for (std::size_t t = 0; t < shared->tracks.size(); ++t)
        shared->tracks[t].mostVoices = mostVoices[t];
    const float measured = std::fmax(highest, -lowest);
    shared->scale = peak > 0 && measured > 0 ? peak / measured : volume;
    // Scaling, clamping and rounding keep the order of samples, so the extremes give the peak.
    const int largest = std::max(std::abs(static_cast<int>(AudioClip::ToPcm(Scaled(highest, shared->scale)))),
                                 std::abs(static_cast<int>(AudioClip::ToPcm(Scaled(lowest, shared->scale)))));
    return std::shared_ptr<const SongSource>(
        new SongSource(std::move(shared), static_cast<float>(largest) / AudioClip::kPcmFullScale));
}

std::unique_ptr<SampleStream> SongSource::Open() const {
    return std::make_unique<SongStream>(_score);
}

}  // namespace eng
