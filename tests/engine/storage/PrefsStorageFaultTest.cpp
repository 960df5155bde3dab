// The settings file on a medium that stops taking writes: a disk that fills up
// (a small tmpfs) and a folder that is or becomes read-only (a read-only bind
// mount). Each runs in a child process with its own mount namespace, so the
// mounts vanish with it; the child reports the first broken promise on a pipe.
// One error is logged, the game's settings go on in memory, and nothing the
// file held before is lost.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/StorageTestHelpers.h"

namespace eng {
namespace {

using test::RawQuery;
using test::ScratchDir;

// Runs body in a child with a private mount namespace; its verdict ("" when every check held),
// or nullopt when this system allows no mount namespace (not root).
std::optional<std::string> InMountNamespace(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string verdict;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            _exit(77);
        }
        verdict = body();
        if (write(fds[1], verdict.data(), verdict.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string verdict;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        verdict.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child died, status " + std::to_string(status);
    return verdict;
}

bool ReadOnlyBindMount(const std::filesystem::path& folder) {
    return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Fills the file system of folder to the last byte.
void FillUp(const std::filesystem::path& folder) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()))
        filler.flush();
    std::ofstream last(folder / "filler2", std::ios::binary);
    while (last.put('f'))
        last.flush();
}

std::string CheckStoredBefore(const Prefs& prefs) {
    if (prefs.GetInt("Coins", -1) != 1500) return "Coins reads " + std::to_string(prefs.GetInt("Coins", -1));
    if (prefs.GetString("Skin") != "Ghost") return "Skin reads '" + prefs.GetString("Skin") + "'";
    return {};
}

void StoreBefore(const std::filesystem::path& path) {
    Prefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("Coins", 1500));
    ASSERT_TRUE(prefs.SetString("Skin", "Ghost"));
}

#define EXPECT_CHILD_VERDICT(verdict)                                                                      \
    do {                                                                                                   \
        if (!(verdict)) GTEST_SKIP() << "mount namespaces need root; run scripts/settings-faults as root"; \
        EXPECT_EQ(*(verdict), "");                                                                         \
    } while (0)

TEST(PrefsStorageFaults, AFullDiskGivesOneErrorAndTheRunGoesOnInMemoryLosingNothingStored) {
    ScratchDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    const auto verdict = InMountNamespace([&]() -> std::string {
        if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k") != 0) return "no tmpfs";
        const auto path = data / "prefs.db";
        StoreBefore(path);
        LogCapture log;
        Prefs prefs(path);
        FillUp(data);
        for (int i = 0; i < 40; ++i) {
            if (!prefs.SetString("Level" + std::to_string(i), std::string(3000, 'x')))
                return "write " + std::to_string(i) + " failed";
        }
        if (!prefs.SetInt("Coins", 1600) || prefs.GetInt("Coins") != 1600)
            return "the run does not see its own write";
        if (prefs.Persistent()) return "still called persistent";
        if (log.Count(LogLevel::Error) != 1) return std::to_string(log.Count(LogLevel::Error)) + " errors";
        if (!log.Contains("Settings file " + path.string() + ": cannot be written: database or disk is full"))
            return "the error is " + (log.Entries().empty() ? std::string() : log.Entries().front().text);
        if (prefs.GetString("Skin") != "Ghost") return "a stored value is gone from memory";
        std::filesystem::remove(data / "filler");
        std::filesystem::remove(data / "filler2");
        if (RawQuery(path, "PRAGMA integrity_check") != "ok") return "the file is damaged";
        return CheckStoredBefore(Prefs(path));
    });
    EXPECT_CHILD_VERDICT(verdict);
}

TEST(PrefsStorageFaults, AReadOnlyFolderIsReadAndChangesStayInMemory) {
    ScratchDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    StoreBefore(data / "prefs.db");
    const auto verdict = InMountNamespace([&]() -> std::string {
        if (!ReadOnlyBindMount(data)) return "no read-only bind mount";
        LogCapture log;
        Prefs prefs(data / "prefs.db");
        if (std::string broken = CheckStoredBefore(prefs); !broken.empty()) return broken;
        if (!prefs.SetInt("Coins", 1700) || prefs.GetInt("Coins") != 1700)
            return "the run does not see its write";
        if (log.Count(LogLevel::Error) != 1) return std::to_string(log.Count(LogLevel::Error)) + " errors";
        if (!log.Contains("cannot be opened for writing"))
            return "the error is " + log.Entries().front().text;
        return {};
    });
    EXPECT_CHILD_VERDICT(verdict);
    // Outside the child the folder is writable again and holds what it held.
    EXPECT_EQ(CheckStoredBefore(Prefs(data / "prefs.db")), "");
}

// A first start on a read-only folder: nothing to read, one error, and the run keeps its changes.
TEST(PrefsStorageFaults, AReadOnlyFolderWithoutSettingsGivesOneError) {
    ScratchDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    const auto verdict = InMountNamespace([&]() -> std::string {
        if (!ReadOnlyBindMount(data)) return "no read-only bind mount";
        LogCapture log;
        Prefs prefs(data / "prefs.db");
        for (int i = 0; i < 10; ++i) {
            if (!prefs.SetInt("Coins", 2000 + i)) return "a write failed";
        }
        if (prefs.GetInt("Coins") != 2009 || prefs.Persistent())
            return "the run does not keep its writes in memory";
        if (log.Count(LogLevel::Error) != 1) return std::to_string(log.Count(LogLevel::Error)) + " errors";
        if (!log.Contains("Settings file " + (data / "prefs.db").string() + ": cannot be opened: "))
            return "the error is " + log.Entries().front().text;
        return {};
    });
    EXPECT_CHILD_VERDICT(verdict);
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.db"));
}

}  // namespace
}  // namespace eng
