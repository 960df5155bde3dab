#pragma once
// Plays one instrument of a song dry, a block at a time: starts each note as its first sample
// comes, renders the notes sounding, and adds the loop's tail onto its start. Its samples are
// those the whole track would have if it were rendered in one go.

#include <cstddef>
#include <vector>

#include "engine/audio/SongScore.h"
#include "engine/audio/SynthVoice.h"

namespace eng {

class TrackPlayer {
public:
    /// The score and the track must outlive the player.
    TrackPlayer(const SongScore& score, const SongScore::Track& track);

    /// Writes the next count samples of the track into out (replacing what was there).
    void Render(float* out, std::size_t count);
    /// Back to the song's first sample.
    void Restart();
    /// The most notes that have sounded at once so far.
    std::size_t MostVoices() const { return _mostVoices; }

private:
    const SongScore* _score;
    const SongScore::Track* _track;
    std::size_t _at = 0;    // the next sample
    std::size_t _next = 0;  // the next note to start
    std::vector<SynthVoice> _voices;
    std::size_t _mostVoices = 0;
};

}  // namespace eng
