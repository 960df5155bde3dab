// A run's diagnostics as JSON lines (--trace FILE): the state changes and level
// events that game code records, and a closing summary with the mean CPU time
// of a frame. Each line carries the frame number and both clocks. Without an
// open trace file every call does nothing. Main thread only.
#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    /// Starts a trace in path (replacing the file), closing one that was open.
    /// False, logged with the file name, when it cannot be written.
    static bool Open(const std::filesystem::path& path);
    static bool IsOpen();

    /// Writes one line {"frame", "time" (scaled s), "unscaled" (s), "event", ...fields}.
    /// fields is an object whose members follow the four standard ones (members of the
    /// same names are dropped); any other JSON value is written as "value".
    static void Record(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    /// Adds the CPU time of one frame (seconds) to the summary.
    static void AddFrameTime(double cpuSeconds);

    /// Adds one frame drawn into a window: its wall-clock time (seconds) and glDraw* calls. The
    /// summary then also has "fps", "draw_calls" (mean) and "max_draw_calls".
    static void AddRenderedFrame(double wallSeconds, int drawCalls);

    /// Writes the summary line {"event": "summary", "frames", "ms_per_frame"} and closes the file.
    static void Close();

    /// CPU seconds used by the whole process so far; the difference around a frame is its cost.
    static double ProcessCpuSeconds();
};

}  // namespace eng
