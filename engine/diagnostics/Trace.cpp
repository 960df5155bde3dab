/*
 * Writes one JSON object per line to a single process-wide file and keeps running totals for a
 * closing summary line. Record writes its event at once, while the two Add methods only accumulate
 * until Close turns the totals into means. All of them share one state object without a lock, and
 * its open stream doubles as the flag that tracing is on. The summary is written only by Close, or
 * by an Open that replaces a running trace.
 */
#include "engine/diagnostics/Trace.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct TraceState {
    std::filesystem::path path;
    std::unique_ptr<std::ofstream> out;
    int64_t frames = 0;
    double cpuSeconds = 0;
    Trace::Timings timings = Trace::Timings::Measured;
    int64_t renderedFrames = 0;
    double wallSeconds = 0;
    int64_t drawCalls = 0;
    int maxDrawCalls = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

constexpr const char* kStandardKeys[] = {"frame", "time", "unscaled", "event"};

// Needs an open stream, which callers check first. A failed write drops the stream, so the failure
// is logged once and later calls return at their own open check.
void WriteLine(const nlohmann::ordered_json& line) {
    TraceState& s = State();
    // Game text may hold bytes that are not UTF-8; they are replaced rather than lose the line.
    *s.out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    s.out->flush();  // a crash keeps every line written before it
    if (!*s.out) {
        Fail("Trace file " + s.path.string(), "cannot be written", "tracing stops");
        s.out.reset();
    }
}

// The ordered JSON type keeps insertion order, so these four keys lead each line.
nlohmann::ordered_json Header(std::string_view event) {
    nlohmann::ordered_json line;
    line["frame"] = Time::FrameCount();
    line["time"] = Time::TimeSinceStart();
    line["unscaled"] = Time::UnscaledTime();
    line["event"] = event;
    return line;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& path, Timings timings) {
    // Writes the previous trace's summary before its totals are reset below. This happens even if
    // the new file then fails to open, which leaves no trace open.
    Close();
    TraceState& s = State();
    auto out = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*out) {
        Fail("Trace file " + path.string(), "cannot be opened", "nothing is traced");
        return false;
    }
    s.path = path;
    s.out = std::move(out);
    s.frames = 0;
    s.cpuSeconds = 0;
    s.timings = timings;
    s.renderedFrames = 0;
    s.wallSeconds = 0;
    s.drawCalls = 0;
    s.maxDrawCalls = 0;
    return true;
}

bool Trace::IsOpen() {
    return State().out != nullptr;
}

bool Trace::MeasuresTimings() {
    return IsOpen() && State().timings == Timings::Measured;
}

void Trace::Record(std::string_view event, const nlohmann::json& fields) {
    if (!IsOpen()) return;
    nlohmann::ordered_json line = Header(event);
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            // Without this test a field called "time" would overwrite the clock value set by
            // Header.
            bool standard = false;
            for (const char* name : kStandardKeys)
                standard = standard || key == name;
            if (!standard) line[key] = value;
        }
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    WriteLine(line);
}

void Trace::AddFrameTime(double cpuSeconds) {
    TraceState& s = State();
    if (!s.out) return;
    s.frames++;
    s.cpuSeconds += cpuSeconds;
}

void Trace::AddRenderedFrame(double wallSeconds, int drawCalls) {
    TraceState& s = State();
    if (!s.out) return;
    s.renderedFrames++;
    s.wallSeconds += wallSeconds;
    s.drawCalls += drawCalls;
    s.maxDrawCalls = std::max(s.maxDrawCalls, drawCalls);
}

void Trace::Close() {
    TraceState& s = State();
    if (!s.out) return;
    nlohmann::ordered_json line = Header("summary");
    line["frames"] = s.frames;
    if (s.timings == Timings::Measured) {
        // 200 frames with 0.5 CPU seconds in total give 0.5 * 1000 / 200 = 2.5 ms. With no frames
        // the result is 0 instead of a division by zero.
        line["ms_per_frame"] = s.frames > 0 ? s.cpuSeconds * 1000.0 / static_cast<double>(s.frames) : 0.0;
        // Rendered frames have their own count, so a run that drew nothing has none of these three
        // keys.
        if (s.renderedFrames > 0) {
            const auto rendered = static_cast<double>(s.renderedFrames);
            line["fps"] = s.wallSeconds > 0 ? rendered / s.wallSeconds : 0.0;
            line["draw_calls"] = static_cast<double>(s.drawCalls) / rendered;
            line["max_draw_calls"] = s.maxDrawCalls;
        }
    }
    WriteLine(line);
    s.out.reset();
}

int64_t Trace::ProcessResidentBytes() {
    // statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    int64_t total = 0;
    int64_t resident = 0;
    if (!(statm >> total >> resident)) return 0;
    // The kernel counts pages: 2560 pages of 4096 bytes are 10485760 bytes.
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

double Trace::ProcessCpuSeconds() {
    timespec now{};
    // This clock adds up the time of all threads, so a difference can exceed the wall time that
    // passed.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace eng
