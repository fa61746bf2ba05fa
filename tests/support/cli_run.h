#pragma once
// Runs the built zrt-cli (ZRT_CLI_PATH) as a script would and catches what it prints.

#include <fcntl.h>
#include <gtest/gtest.h>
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

    std::vector<std::string> storage = {ZRT_CLI_PATH};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << ZRT_CLI_PATH;
    if (spawned == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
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
