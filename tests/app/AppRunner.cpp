/*
 * Runs the game as a child process and collects its exit code and output. Arguments and
 * environment are built as strings, then exposed as null-terminated pointer arrays for
 * posix_spawn. The call blocks until the child ends, and only then reads the two capture files,
 * which a later run in the same folder overwrites.
 */
#include "tests/app/AppRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/engine/diagnostics/TraceLines.h"

extern char** environ;

namespace app::test {

RunResult RunPathstrike(const eng::test::ScratchDir& folder, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) {
    const auto outPath = folder / "stdout.txt";
    const auto errPath = folder / "stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argStrings{PATHSTRIKE_EXECUTABLE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // An inherited entry named in env is dropped even when its new value is empty, which is
        // how an empty value removes it. PATH=/bin is looked up as PATH.
        if (!env.count(text.substr(0, text.find('=')))) envStrings.push_back(text);
    }
    for (const auto& [name, value] : env) {
        if (!value.empty()) envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> argv, envp;
    // The pointers refer into these strings, so neither string vector may change before the spawn.
    for (auto& s : argStrings)
        argv.push_back(s.data());
    for (auto& s : envStrings)
        envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        result.err = "cannot start " + argStrings[0];
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = eng::test::ReadBytes(outPath);
    result.err = eng::test::ReadBytes(errPath);
    return result;
}

}  // namespace app::test
