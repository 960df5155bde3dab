// A run's diagnostics as JSON lines (--trace FILE): the state changes and level
// events that game code records, and a closing summary with the mean CPU time
// of a frame. Each line carries the frame number and both clocks. Without an
// open trace file every call does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    /// Whether the trace carries what this machine measured (CPU and wall-clock times). A run
    /// that is to be repeated bit for bit (a recording and its replay) leaves them out.
    enum class Timings { Measured, Omitted };

    /// Starts a trace in path (replacing the file), closing one that was open.
    /// False, logged with the file name, when it cannot be written.
    static bool Open(const std::filesystem::path& path, Timings timings = Timings::Measured);
    static bool IsOpen();
    /// True when an open trace takes measured times; callers leave such fields out otherwise.
    static bool MeasuresTimings();

    /// Writes one line {"frame", "time" (scaled s), "unscaled" (s), "event", ...fields}.
    /// fields is an object whose members follow the four standard ones (members of the
    /// same names are dropped); any other JSON value is written as "value".
    static void Record(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    /// Adds the CPU time of one frame (seconds) to the summary.
    static void AddFrameTime(double cpuSeconds);

    /// Adds one frame drawn into a window: its wall-clock time (seconds) and glDraw* calls. The
    /// summary then also has "fps", "draw_calls" (mean) and "max_draw_calls".
    static void AddRenderedFrame(double wallSeconds, int drawCalls);

    /// Writes the summary line {"event": "summary", "frames", and when measured "ms_per_frame" and
    /// the window's figures} and closes the file.
    static void Close();

    /// CPU seconds used by the whole process so far; the difference around a frame is its cost.
    static double ProcessCpuSeconds();
    /// Bytes of memory the process holds resident now (Linux /proc), 0 when unknown.
    static int64_t ProcessResidentBytes();
};

}  // namespace eng
