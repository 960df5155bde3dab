// Plain-text logging at three levels. Game code logs the exact texts the
// designers chose; nothing is thrown across components, failures are logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Adds a file sink (appends); returns false and logs an error when the file cannot be opened.
    static bool AddFileSink(const std::string& path);
    /// Console output on or off (tests keep it on; benchmarks turn it off).
    static void SetConsoleEnabled(bool enabled);
};

/// Records every log line written while it is alive; tests read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    /// Number of lines at this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace eng
