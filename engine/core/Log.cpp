/*
 * Sends each log line to the live captures and then to one spdlog logger, whose sinks are the
 * console and any added files. Logger, console sink and capture list sit in one shared state built
 * on first use. Captures are independent of the sinks, so they still record with the console off.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace eng {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    bool consoleEnabled = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // A function-local static, so logging from another file's static initializer also finds a
    // ready logger.
    static LogState state = [] {
        LogState s;
        s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("eng", s.console);
        s.logger->set_pattern("[%L] %v");
        s.logger->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; info lines may wait in a buffer.
        s.logger->flush_on(spdlog::level::warn);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (LogCapture* capture : s.captures)
        capture->_entries.push_back({level, std::string(text)});
    // The text goes in as an argument, so braces in it are not parsed as a format string.
    if (!s.logger->sinks().empty()) s.logger->log(ToSpd(level), "{}", text);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

bool Log::AddFileSink(const std::string& path) {
    try {
        // False means append rather than truncate. The constructor throws if the file cannot be
        // opened, before the sink list is touched.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%L] %v");
        State().logger->sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error("Cannot open log file " + path + ": " + e.what());
        return false;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    // Without this check, enabling twice would insert the console twice and double each line.
    if (s.consoleEnabled == enabled) return;
    s.consoleEnabled = enabled;
    auto& sinks = s.logger->sinks();
    if (enabled) {
        sinks.insert(sinks.begin(), s.console);
    } else {
        // Only the console leaves; file sinks stay, and the state keeps the console sink alive for
        // re-enabling.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), s.console), sinks.end());
    }
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Write keeps raw pointers, so a capture must leave the list before it dies.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        // An empty fragment is found in any text, so the default counts all lines at the level.
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

}  // namespace eng
