// Writes a crash report file when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE,
// SIGILL, SIGBUS). The handler only calls async-signal-safe functions: it open()s the report,
// write()s a fixed message and the signal number, then puts the previous handler back and lets the
// signal strike again (a fault by returning to the faulting instruction, a sent signal by raising
// it), so the process still dies and any earlier handler, such as a sanitizer's, still runs. One
// report path for the process; a later Install replaces it.
#pragma once

#include <filesystem>

namespace eng {

class CrashHandler {
public:
    /// The report file inside the data folder.
    static constexpr const char* kFileName = "crash_report.txt";

    /// Installs the handlers; false (logged) when the path is too long or a handler cannot be set.
    static bool Install(const std::filesystem::path& reportPath);
    /// Restores the handlers that were there before Install.
    static void Uninstall();
    static bool Installed();
};

}  // namespace eng
