// A writer process is killed with SIGKILL at a random moment while it stores
// settings; every write it had reported finished must be in the database after.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/StorageTestHelpers.h"

namespace eng {
namespace {

std::string Key(int round, const char* kind, int i) {
    return "r" + std::to_string(round) + "_" + kind + "_" + std::to_string(i);
}

// Every few writes a large string, so that one commit spans several pages.
std::string StringValue(int i) {
    return "value " + std::to_string(i) + std::string(i % 7 == 0 ? 6000 : 40, 'x');
}

// The child: opens its own connection (none is inherited across fork) and writes
// until it is killed, reporting each finished iteration as one line on the pipe.
[[noreturn]] void RunWriter(const std::filesystem::path& path, int round, int reportFd) {
    Prefs prefs(path);
    for (int i = 0; i < 10'000'000; ++i) {
        bool ok = prefs.SetInt(Key(round, "int", i), i);
        ok = prefs.SetFloat(Key(round, "float", i), static_cast<float>(i) + 0.5f) && ok;
        ok = prefs.SetString(Key(round, "string", i), StringValue(i)) && ok;
        ok = prefs.SetInt(Key(round, "last", 0), i) && ok;  // one key overwritten every time
        if (!ok) _exit(3);
        const std::string line = std::to_string(i) + "\n";
        if (write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
    }
    _exit(0);
}

// The parent's end of the pipe: the iterations the writer reported finished.
struct Reports {
    int fd = -1;
    std::string pending;  ///< a line not yet complete
    std::vector<int> finished;

    /// Reads whole lines until the deadline passes (none: until the pipe closes),
    /// or, with stopAtFirst, until at least one iteration is known.
    void ReadUntil(std::optional<std::chrono::steady_clock::time_point> deadline, bool stopAtFirst = false) {
        char buffer[4096];
        while (!(stopAtFirst && !finished.empty())) {
            int timeoutMs = -1;
            if (deadline) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) return;
                timeoutMs = static_cast<int>(left.count());
            }
            pollfd waitFor{fd, POLLIN, 0};
            if (poll(&waitFor, 1, timeoutMs) <= 0) return;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) return;
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                finished.push_back(std::stoi(pending.substr(0, end)));
            }
        }
    }
};

TEST(PrefsDurability, AKilledWriterLosesNoFinishedWrite) {
    test::ScratchDir dir;
    const auto path = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(1, 120);

    // A few rounds on every test run; scripts/settings-faults asks for hundreds.
    const char* asked = std::getenv("PATHSTRIKE_SIGKILL_ROUNDS");
    const int rounds = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 5;
    size_t acknowledged = 0;
    size_t found = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);  // nothing buffered may be written twice
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, round, fds[1]);
        }
        close(fds[1]);

        // Wait for the first finished write, so the kill lands while writing, then a random while longer.
        Reports reports;
        reports.fd = fds[0];
        const auto now = std::chrono::steady_clock::now;
        reports.ReadUntil(now() + std::chrono::seconds(30), true);
        reports.ReadUntil(now() + std::chrono::milliseconds(killAfterMs(random)));
        kill(child, SIGKILL);
        reports.ReadUntil(std::nullopt);  // lines written before the kill are still in the pipe
        close(fds[0]);
        const std::vector<int>& finished = reports.finished;
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;
        ASSERT_FALSE(finished.empty()) << "the writer reported no finished write";

        EXPECT_EQ(test::RawQuery(path, "PRAGMA integrity_check"), "ok");
        LogCapture log;
        const Prefs prefs(path);
        ASSERT_TRUE(prefs.Persistent());
        int missing = 0;
        for (const int i : finished) {
            if (prefs.GetInt(Key(round, "int", i), -1) != i ||
                prefs.GetFloat(Key(round, "float", i), -1) != static_cast<float>(i) + 0.5f ||
                prefs.GetString(Key(round, "string", i)) != StringValue(i)) {
                ++missing;
            }
        }
        EXPECT_EQ(missing, 0) << "of " << finished.size() << " finished writes";
        acknowledged += finished.size();
        found += finished.size() - static_cast<size_t>(missing);
        EXPECT_GE(prefs.GetInt(Key(round, "last", 0), -1), finished.back());
        // The earlier rounds' writes are still there after this round's kill.
        for (int earlier = 0; earlier < round; ++earlier)
            EXPECT_TRUE(prefs.HasKey(Key(earlier, "int", 0)));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
    std::printf("SIGKILL rounds: %d, writes acknowledged: %zu, found after the kill: %zu\n", rounds,
                acknowledged, found);
}

}  // namespace
}  // namespace eng
