#pragma once
// A clip made while it is heard (a song): instead of keeping its samples, the clip hands each
// voice that plays it a stream, which makes the samples a block at a time as the voice reaches
// them. A stream reads forward; going back starts it over from the first sample.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace eng {

class SampleStream {
public:
    virtual ~SampleStream() = default;

    /// The samples of the clip in all.
    virtual std::size_t Length() const = 0;
    /// The next sample Read gives.
    std::size_t Position() const { return _position; }
    /// Writes the next count samples into out and moves past them. [Limit: count <= Length() - Position()]
    void Read(std::int16_t* out, std::size_t count);
    /// Moves to a sample: forward by making (and dropping) the samples between, back by starting
    /// over. [Limit: index <= Length()]
    void Seek(std::size_t index);

protected:
    /// Makes the next count samples.
    virtual void Make(std::int16_t* out, std::size_t count) = 0;
    /// Back to the state before the first sample.
    virtual void Restart() = 0;

private:
    std::size_t _position = 0;
};

/// What a streamed clip keeps: enough to start any number of streams over its samples.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    /// A new stream at sample 0. Safe to call from any thread.
    virtual std::unique_ptr<SampleStream> Open() const = 0;
    /// The largest absolute sample the streams make. [Units: full scale 1]
    virtual float Peak() const = 0;
};

}  // namespace eng
