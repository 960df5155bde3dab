/*
 * Plays a song score block by block: each track's player renders dry samples into a scratch block,
 * the track's echo runs over them, and the result is added to the mix. Make scales, clamps and
 * converts that mix to 16 bits, while the measuring pass calls MixUnscaled directly and reads the
 * echo lines and voice counts afterwards. The players, echo slots and _at advance together and
 * must be reset together.
 */
#include "engine/audio/SongStream.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

SongStream::SongStream(std::shared_ptr<const SongScore> score)
    : _score(std::move(score)), _track(kBlock), _mix(kBlock) {
    // Each track state gets its own copy of the prepared echo line, since Echo overwrites it while
    // the score is shared between streams.
    _tracks.reserve(_score->tracks.size());
    for (const SongScore::Track& track : _score->tracks)
        _tracks.push_back(TrackState{TrackPlayer(*_score, track), track.echoLine, 0});
}

void SongStream::Restart() {
    for (std::size_t t = 0; t < _tracks.size(); ++t) {
        _tracks[t].player.Restart();
        // The line already has the right size, so starting over copies in place and allocates
        // nothing.
        std::copy(_score->tracks[t].echoLine.begin(), _score->tracks[t].echoLine.end(),
                  _tracks[t].line.begin());
        _tracks[t].slot = 0;
    }
    _at = 0;
}

void SongStream::Echo(const SongScore::Track& track, TrackState& state, float* samples,
                      std::size_t count) const {
    // The line is value[i] = dry[i] + feedback * value[i - delay] taken round the loop, and a
    // sample hears dry + mix * value[i - delay]; the first `delay` samples hear the end of the
    // line's second round, which the source measured.
    const std::size_t delay = track.echoDelay;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = _at + j;
        const float delayed = state.line[state.slot];
        state.line[state.slot] = samples[j] + track.echoFeedback * delayed;
        // With a delay of 1000, sample 999 hears echoWrap[999], and sample 1000 hears what sample
        // 0 wrote into slot 0.
        samples[j] += track.echoMix * (i >= delay ? delayed : track.echoWrap[i]);
        state.slot = state.slot + 1 == delay ? 0 : state.slot + 1;
    }
}

void SongStream::MixUnscaled(float* out, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kBlock, count - done);
        float* mix = out + done;
        std::fill(mix, mix + n, 0.0f);
        for (std::size_t t = 0; t < _tracks.size(); ++t) {
            _tracks[t].player.Render(_track.data(), n);
            if (_score->tracks[t].echoDelay > 0) Echo(_score->tracks[t], _tracks[t], _track.data(), n);
            for (std::size_t j = 0; j < n; ++j)
                mix[j] += _track[j];
        }
        // Moves on only after every track is done, because Echo takes each sample's index from
        // _at.
        _at += n;
        done += n;
    }
}

void SongStream::Make(std::int16_t* out, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kBlock, count - done);
        MixUnscaled(_mix.data(), n);
        for (std::size_t j = 0; j < n; ++j)
            out[done + j] = AudioClip::ToPcm(std::fmax(-1.0f, std::fmin(1.0f, _mix[j] * _score->scale)));
        done += n;
    }
}

std::vector<float> SongStream::EchoLine(std::size_t track) const {
    std::vector<float> line = _tracks[track].line;
    // With four values and slot 1, the order becomes 1, 2, 3, 0.
    std::rotate(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(_tracks[track].slot), line.end());
    return line;
}

std::vector<std::size_t> SongStream::MostVoices() const {
    std::vector<std::size_t> most;
    for (const TrackState& state : _tracks)
        most.push_back(state.player.MostVoices());
    return most;
}

}  // namespace eng
