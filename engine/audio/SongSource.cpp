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

// The echo line's state after its first round of the loop, oldest value first: where every
// stream's line starts.
void MeasureEchoLine(const SongScore& score, SongScore::Track& track) {
    const std::size_t delay = track.echoDelay;
    std::vector<float> line(delay, 0.0f);
    std::vector<float> block(SongStream::kBlock);
    std::size_t slot = 0;
    TrackPlayer player(score, track);
    for (std::size_t at = 0; at < score.length; at += block.size()) {
        const std::size_t n = std::min(block.size(), score.length - at);
        player.Render(block.data(), n);
        for (std::size_t j = 0; j < n; ++j) {
            const float delayed = line[slot];
            line[slot] = block[j] + track.echoFeedback * delayed;
            slot = slot + 1 == delay ? 0 : slot + 1;
        }
    }
    std::rotate(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(slot), line.end());
    track.echoLine = std::move(line);
    // Known once the second round is through: the song's measuring pass fills it in.
    track.echoWrap.assign(delay, 0.0f);
}

// Widens highest..lowest by the unscaled samples from..to that a new stream makes.
void Extremes(SongStream& stream, std::size_t from, std::size_t to, float& highest, float& lowest) {
    std::vector<float> block(SongStream::kBlock);
    for (std::size_t at = 0; at < to; at += block.size()) {
        const std::size_t n = std::min(block.size(), to - at);
        stream.MixUnscaled(block.data(), n);
        for (std::size_t j = at < from ? from - at : 0; j < n; ++j) {
            highest = std::fmax(highest, block[j]);
            lowest = std::fmin(lowest, block[j]);
        }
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
    // One pass through the song is each echo line's second round, and measures every sample but
    // the first `delay` of an echoed track, which hear the end of that round: they are measured
    // again once it is known.
    std::size_t longestDelay = 0;
    for (const SongScore::Track& track : shared->tracks)
        longestDelay = std::max(longestDelay, track.echoDelay);
    float highest = 0, lowest = 0;
    {
        SongStream stream(shared);
        Extremes(stream, longestDelay, shared->length, highest, lowest);
        for (std::size_t t = 0; t < shared->tracks.size(); ++t) {
            SongScore::Track& track = shared->tracks[t];
            track.mostVoices = stream.MostVoices()[t];
            if (track.echoDelay > 0) track.echoWrap = stream.EchoLine(t);
        }
    }
    SongStream start(shared);
    Extremes(start, 0, std::min(longestDelay, shared->length), highest, lowest);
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
