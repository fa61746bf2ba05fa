// zrt-cli: the program's engine on the command line, without a window.

#include <cstdio>
#include <cstring>

#include "cli/cli_command.h"
#include "plot/thread_pool.h"

namespace zrt {
namespace {

struct CliCommand {
    const char* name;
    const char* arguments;    // as shown in the usage line
    const char* description;  // one line for --help
    int minArguments;
    int maxArguments;  // -1: no limit
    int (*run)(int argc, char** argv);
    bool ownHelp = false;  // false: "--help" as the only argument prints the usage line
};

// One row per subcommand; a command's arguments are passed as they are, also those that begin
// with "-", save a lone "--help".
constexpr CliCommand kCommands[] = {
    {"eval", "EXPR [U [V]]", "print the value of EXPR at u = U, v = V (default 0)", 1, 3,
     evalCommand},
    {"check", "FILE [--fit | --fit-equal]",
     "print FILE as Save As would write it, --fit fitting the box, and name failing expressions", 1,
     2, checkCommand},
#if ZRT_CLI_DRAWING
    {"png",
     "FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire] [--threads N] [--light] [--samples N] "
     "[--axes] [--format png|jpg]",
     "write the picture the window shows for FILE (default 640x480)", 2, 15, pngCommand},
#endif
    {"dxf", "FILE OUT.dxf [--threads N]", "write the DXF file that the DXF command writes for FILE",
     2, 4, dxfCommand},
    {"mesh", "FILE OUT.{stl,obj,ply} [--fit] [--threads N]",
     "write the mesh that Export Mesh writes for FILE (--fit: in the view box's unit cube)", 2, 5,
     meshCommand},
#if ZRT_CLI_DRAWING
    {"avi",
     "FILE OUT.avi [--size WxH] [--codec NAME] [--frames N] [--fps R] [--threads T] [--light] "
     "[--samples N] [--axes]",
     "record the camera turning right as AVI output does (avi --help for more)", 1, 16, aviCommand,
     true},
    {"video",
     "FILE OUT.{mp4,mkv,webm,gif,apng,avi} [--size WxH] [--frames N] [--fps R] [--codec NAME] "
     "[--turn DEGREES] [--quality Q] [--threads T]",
     "record an orbit video of 24-bit frames (video --help for more)", 1, 16, videoCommand, true},
#endif
};

void printUsage(std::FILE* out) {
    bool first = true;
    for (const CliCommand& command : kCommands) {
        std::fprintf(out, "%s zrt-cli %s %s\n", first ? "usage:" : "      ", command.name,
                     command.arguments);
        first = false;
    }
    std::fprintf(out, "       zrt-cli --help | --version\n");
}

void printHelp() {
    printUsage(stdout);
    std::printf("\n");
    for (const CliCommand& command : kCommands)
        std::printf("  %-6s %s\n", command.name, command.description);
    std::printf(
        "\n--threads: how many threads evaluate the grids, 1 to %d (default %d, the cores)\n",
        kMaxPoolThreads, machineThreadCount());
}

}  // namespace
}  // namespace zrt

int main(int argc, char** argv) {
    using namespace zrt;
    if (argc < 2) {
        printUsage(stderr);
        return kUsageExit;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0) {
        printHelp();
        return 0;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("%s\n", ZRT_VERSION_STRING);
        return 0;
    }
    for (const CliCommand& command : kCommands) {
        if (std::strcmp(name, command.name) != 0) continue;
        const int given = argc - 2;
        if (given == 1 && !command.ownHelp && std::strcmp(argv[2], "--help") == 0) {
            std::printf("usage: zrt-cli %s %s\n", command.name, command.arguments);
            return 0;
        }
        if (given < command.minArguments ||
            (command.maxArguments >= 0 && given > command.maxArguments)) {
            std::fprintf(stderr, "usage: zrt-cli %s %s\n", command.name, command.arguments);
            return kUsageExit;
        }
        return command.run(given, argv + 2);
    }
    std::fprintf(stderr, "zrt-cli: unknown command \"%s\"\n", name);
    printUsage(stderr);
    return kUsageExit;
}
