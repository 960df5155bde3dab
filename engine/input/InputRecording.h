// A recorded run's input as JSON lines: a header with what the run was started
// with (seed, frame step, screen, played chunk), one line per input event with
// its frame, and a closing line with the number of frames the run lasted.
// Written line by line as the run goes (InputRecorder), so a run that dies
// keeps every event before the crash; read back whole for a replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/RecordedEvent.h"
#include "engine/math/Vector2Int.h"

namespace eng {

struct InputRecording {
    /// What a replay must start with to repeat the run.
    struct Header {
        uint32_t seed = 0;                  ///< The engine's random seed.
        float fixedDeltaTime = 0;           ///< Seconds per stepped frame. [Limit: > 0]
        Vector2Int windowSize{540, 960};    ///< Screen at the start, window units. [Limit: both >= 1]
        Vector2Int drawableSize{540, 960};  ///< Screen at the start, pixels. [Limit: both >= 1]
        std::string chunk;  ///< The chunk document played instead of the level sets; empty: none.
        bool operator==(const Header&) const = default;
    };

    Header header;
    std::vector<RecordedEvent> events;  ///< In frame order; events of one frame in arrival order.
    /// Frames the recorded run lasted; nothing when it ended without closing the file (a crash).
    std::optional<int64_t> frames;

    /// Reads a recording. On failure returns nothing and sets error to a message naming the file,
    /// the line and the field.
    static std::optional<InputRecording> Read(const std::filesystem::path& path, std::string& error);

    /// The lines of the file, one JSON object each (no newline).
    static std::string HeaderLine(const Header& header);
    static std::string EventLine(const RecordedEvent& event);
    static std::string EndLine(int64_t frames);
};

}  // namespace eng
