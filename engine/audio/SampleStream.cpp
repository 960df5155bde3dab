/*
 * Adds position tracking to a forward-only generator: Read advances past what Make wrote, and Seek
 * reads and drops samples, going through Restart to move back.
 */
#include "engine/audio/SampleStream.h"

#include <algorithm>
#include <array>

namespace eng {

void SampleStream::Read(std::int16_t* out, std::size_t count) {
    Make(out, count);
    _position += count;
}

void SampleStream::Seek(std::size_t index) {
    if (index < _position) {
        Restart();
        _position = 0;
    }
    std::array<std::int16_t, 1024> dropped{};
    while (_position < index)
        Read(dropped.data(), std::min(dropped.size(), index - _position));
}

}  // namespace eng
