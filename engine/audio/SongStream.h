#pragma once
// One voice's place in a song made as it is heard: each instrument's track a block at a time,
// its echo run on from the line's state at the loop's start, the tracks summed and scaled into
// 16-bit samples. The samples are those of the whole song rendered at once, so a streamed song
// sounds exactly like a stored one. Reading allocates nothing once the stream is open.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/SampleStream.h"
#include "engine/audio/SongScore.h"
#include "engine/audio/TrackPlayer.h"

namespace eng {

class SongStream final : public SampleStream {
public:
    static constexpr std::size_t kBlock = 512;  ///< Samples made at a time. [Units: samples]

    explicit SongStream(std::shared_ptr<const SongScore> score);

    std::size_t Length() const override { return _score->length; }
    /// The next count samples of the mix before it is scaled, moving on past them (for measuring
    /// the song; a stream is read one way or the other from its start).
    void MixUnscaled(float* out, std::size_t count);
    /// The most notes each track has sounded at once so far.
    std::vector<std::size_t> MostVoices() const;
    /// A track's echo line as it stands, oldest value first.
    std::vector<float> EchoLine(std::size_t track) const;

protected:
    void Make(std::int16_t* out, std::size_t count) override;
    void Restart() override;

private:
    struct TrackState {
        TrackPlayer player;
        std::vector<float> line;  // the echo line, oldest value at slot
        std::size_t slot = 0;
    };
    void Echo(const SongScore::Track& track, TrackState& state, float* samples, std::size_t count) const;

    std::shared_ptr<const SongScore> _score;
    std::vector<TrackState> _tracks;
    std::vector<float> _track;  // one track's block
    std::vector<float> _mix;    // the mix's block
    std::size_t _at = 0;        // the next sample of the mix
};

}  // namespace eng
