#pragma once
// Runs the built zrt-cli (ZRT_CLI_PATH) as a script would and catches what it prints.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zrt {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string cliFileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Starts zrt-cli with args and actions for its standard files; the caller waits for it. The
// signals that stop a command start at their default, as from a terminal, even when the tests
// run under nohup or as a background job, which would have them ignored.
inline pid_t spawnCli(const std::vector<std::string>& args,
                      const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> storage = {ZRT_CLI_PATH};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stopping;
    sigemptyset(&stopping);
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&stopping, signal);
    posix_spawnattr_setsigdefault(&attributes, &stopping);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(spawned, 0) << "cannot start " << ZRT_CLI_PATH;
    return spawned == 0 ? pid : -1;
}

// The exit status of a started zrt-cli, or 128 + the signal that ended it.
inline int waitForCli(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts zrt-cli with args, reading nothing and its output thrown away.
inline pid_t startCli(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawnCli(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs zrt-cli with args; its standard input is input, its output is caught in files.
inline CliRun runCli(const std::vector<std::string>& args, const std::string& input = "") {
    CliRun run;
    char inPath[] = "/tmp/zrt-cli-in-XXXXXX";
    char outPath[] = "/tmp/zrt-cli-out-XXXXXX";
    char errPath[] = "/tmp/zrt-cli-err-XXXXXX";
    const int inFd = mkstemp(inPath);
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    EXPECT_GE(inFd, 0);
    EXPECT_GE(outFd, 0);
    EXPECT_GE(errFd, 0);
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    run.exitCode = waitForCli(spawnCli(args, actions));
    posix_spawn_file_actions_destroy(&actions);
    close(inFd);
    close(outFd);
    close(errFd);
    run.out = cliFileContent(outPath);
    run.err = cliFileContent(errPath);
    unlink(inPath);
    unlink(outPath);
    unlink(errPath);
    return run;
}

}  // namespace zrt
