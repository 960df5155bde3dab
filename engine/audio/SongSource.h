#pragma once
// A song kept as its score instead of its samples: a minute of music is megabytes of samples but
// a few hundred kilobytes of notes. Preparing it works out, once, what every stream needs before
// its first sample (the releases that ring past the loop's end, each echo line's state round the
// loop, the scale that brings the song to its peak); each voice that plays the song then makes it
// as it goes (SongStream).

#include <memory>

#include "engine/audio/SampleStream.h"
#include "engine/audio/SongScore.h"

namespace eng {

class SongSource final : public StreamSource {
public:
    /// Renders the song through once (its echoed tracks once more) without keeping it. peak
    /// above 0 scales the song to that peak, otherwise it is multiplied by volume.
    /// [Limit: peak 0..1, volume >= 0]
    static std::shared_ptr<const SongSource> Prepare(SongScore score, float peak, float volume);

    std::unique_ptr<SampleStream> Open() const override;
    float Peak() const override { return _peak; }
    const SongScore& Score() const { return *_score; }

private:
    SongSource(std::shared_ptr<const SongScore> score, float peak) : _score(std::move(score)), _peak(peak) {}

    std::shared_ptr<const SongScore> _score;
    float _peak;
};

}  // namespace eng
