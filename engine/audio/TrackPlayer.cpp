#include "engine/audio/TrackPlayer.h"

#include <algorithm>

namespace eng {

TrackPlayer::TrackPlayer(const SongScore& score, const SongScore::Track& track)
    : _score(&score), _track(&track) {
    _voices.reserve(track.mostVoices);
}

void TrackPlayer::Restart() {
    _at = 0;
    _next = 0;
    _voices.clear();
}

void TrackPlayer::Render(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    const std::size_t end = _at + count;
    const std::vector<SynthLayer>& notes = _track->notes;
    for (; _next < notes.size(); ++_next) {
        const std::size_t first = SynthVoice::FirstSample(notes[_next], _score->sampleRate);
        if (first >= end) break;
        // A note is cut where the rendered span ends, so its filter sweeps over what is left.
        if (first < _score->rendered)
            _voices.emplace_back(notes[_next], _score->sampleRate, _score->rendered - first);
    }
    _mostVoices = std::max(_mostVoices, _voices.size());
    // Every sample sums its notes in play order, as a render of the whole track would.
    for (SynthVoice& voice : _voices) {
        const std::size_t at = std::max(voice.First() + (voice.Count() - voice.Remaining()), _at);
        if (at >= end) continue;
        voice.Render(out + (at - _at), end - at);
    }
    std::erase_if(_voices, [](const SynthVoice& voice) { return voice.Remaining() == 0; });
    if (_score->loop) {
        const std::vector<float>& tail = _track->tail;
        for (std::size_t i = _at; i < end && i < tail.size(); ++i) {
            for (std::size_t k = i; k < tail.size(); k += _score->steps)
                out[i - _at] += tail[k];
        }
    }
    _at = end;
}

}  // namespace eng
