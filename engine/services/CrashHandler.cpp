#include "engine/services/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::array<int, 5> kSignals{SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Everything the handler touches is prepared before a crash: it may not allocate or lock.
struct CrashState {
    char path[4096] = {};
    struct sigaction previous[kSignals.size()] = {};
    bool installed = false;
    alignas(16) char altStack[64 * 1024] = {};
};

CrashState& State() {
    static CrashState state;
    return state;
}

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    CrashState& state = State();
    const int fd = open(state.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        static const char kMessage[] = "crash report\nfatal signal: ";
        WriteAll(fd, kMessage, sizeof(kMessage) - 1);
        char digits[12];
        int n = 0;
        unsigned value = signal < 0 ? 0u : static_cast<unsigned>(signal);
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 11);
        char number[13];
        for (int i = 0; i < n; ++i)
            number[i] = digits[n - 1 - i];
        number[n] = '\n';
        WriteAll(fd, number, static_cast<size_t>(n + 1));
        close(fd);
    }
    // One report per crash: every previous handler comes back, so the abort that a
    // sanitizer or the runtime raises after the first fault does not overwrite the
    // report of the signal that caused it.
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &state.previous[i], nullptr);
    // A fault raised by the kernel happens again when the handler returns, now reaching the
    // previous handler with the real fault address; a signal that was sent must be sent again.
    const bool sent = !info || info->si_code <= 0;
    if (sent || signal == SIGABRT) raise(signal);
}

}  // namespace

bool CrashHandler::Install(const std::filesystem::path& reportPath) {
    CrashState& state = State();
    const std::string path = reportPath.string();
    if (path.empty() || path.size() >= sizeof(state.path)) {
        Fail("crash reporting", "report path unusable: " + path, "crashes are not reported");
        return false;
    }
    if (state.installed) Uninstall();
    std::memcpy(state.path, path.c_str(), path.size() + 1);

    // A stack overflow leaves no stack to run the handler on; give it its own unless one is set.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t alt{};
        alt.ss_sp = state.altStack;
        alt.ss_size = sizeof(state.altStack);
        sigaltstack(&alt, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (sigaction(kSignals[i], &action, &state.previous[i]) != 0) {
            for (size_t j = 0; j < i; ++j)
                sigaction(kSignals[j], &state.previous[j], nullptr);
            Fail("crash reporting", "cannot install the signal handlers", "crashes are not reported");
            return false;
        }
    }
    state.installed = true;
    return true;
}

void CrashHandler::Uninstall() {
    CrashState& state = State();
    if (!state.installed) return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &state.previous[i], nullptr);
    state.installed = false;
}

bool CrashHandler::Installed() {
    return State().installed;
}

}  // namespace eng
