// zrt-cli: the program's engine on the command line, without a window.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_language.h"
#include "plot/thread_pool.h"

namespace zrt {
namespace {

// A subcommand's row in kCommands. run serves two callers: main passes the user's words, while
// printUsage passes a line made from the name alone and afterwards reads the arguments declared on
// it. A command must therefore declare all its operands and switches first, and return as soon as
// line.parse() gives a status.
struct CliCommand {
    const char* name;
    const char* description;  // one line for --help
    int (*run)(CommandLine& line);
};

// One row per subcommand; each declares its own operands and switches.
constexpr CliCommand kCommands[] = {
    {"eval", "print the value of EXPR at u = U, v = V (default 0), t = VALUE with --t",
     evalCommand},
    {"check",
     "print FILE as Save As would write it, --fit fitting the box, and name failing expressions",
     checkCommand},
#if ZRT_CLI_DRAWING
    {"png", "write the picture the window shows for FILE (default 640x480)", pngCommand},
    {"picture", "the same as png, a name for any of its formats", pngCommand},
#endif
    {"dxf", "write the DXF file that the DXF command writes for FILE", dxfCommand},
    {"mesh", "write the mesh that Export Mesh writes for FILE (--fit: in the view box's unit cube)",
     meshCommand},
#if ZRT_CLI_DRAWING
    {"html", "write FILE as one web page that draws it as png does and turns in a browser",
     htmlCommand},
    {"avi", "record the camera turning right as AVI output does (avi --help for more)", aviCommand},
    {"video", "record an orbit video, or t swept, of 24-bit frames (video --help for more)",
     videoCommand},
#endif
};

bool isHelpSwitch(const char* arg) {
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

// One line a command, as its own line parses it.
void printUsage(std::FILE* out) {
    // Only the first row starts with "usage:"; the others start with six blanks, the same width,
    // so the commands line up.
    bool first = true;
    for (const CliCommand& command : kCommands) {
        CommandLine line(command.name);
        command.run(line);
        std::fprintf(out, "%s zrt-cli %s %s\n", first ? "usage:" : "      ", command.name,
                     line.arguments().c_str());
        first = false;
    }
    std::fprintf(out, "       zrt-cli --lang en|ja COMMAND ...\n");
    std::fprintf(out, "       zrt-cli --help | --version\n");
}

void printHelp() {
    printUsage(stdout);
    std::printf("\n");
    // The longest name sets the column: "picture" makes it 7 in a build with drawing, so "eval"
    // gets three blanks of padding, while without drawing "check" makes it 5.
    int width = 0;
    for (const CliCommand& command : kCommands)
        width = std::max(width, static_cast<int>(std::strlen(command.name)));
    for (const CliCommand& command : kCommands)
        std::printf("  %-*s %s\n", width, command.name, command.description);
    std::printf(
        "\n-h, --help after a command prints its usage.\n"
        "--threads: how many threads evaluate the grids, 1 to %d, no more than the CPUs this\n"
        "  process may use (default %d, all of them)\n"
        "--t: the value of the parameter t of a plot that defines it (default the file's)\n"
        "--lang, before the command: the language of the messages, en or ja (default English\n"
        "  when LANGUAGE starts with \"en\", else Japanese)\n",
        kMaxPoolThreads, machineThreadCount());
}

}  // namespace
}  // namespace zrt

int main(int argc, char** argv) {
    using namespace zrt;
    // Taken before anything else is looked at, so that later messages are in the chosen language.
    // The count says how many words to skip, and a negative one ends the run.
    const int languageWords = takeCliLanguage(argc, argv);
    if (languageWords < 0) return kUsageExit;
    // Moves the program's name over the last language word, so that the rest of main sees an argv
    // without them. With two words taken, "zrt-cli --lang en eval" becomes "zrt-cli eval" and argc
    // falls from 4 to 2; with none taken, nothing changes.
    argv[languageWords] = argv[0];
    argc -= languageWords;
    argv += languageWords;
    // A missing command is an error, so the usage goes to stderr with kUsageExit, whereas --help
    // prints to stdout and gives 0.
    if (argc < 2) {
        printUsage(stderr);
        return kUsageExit;
    }
    const char* name = argv[1];
    if (isHelpSwitch(name)) {
        printHelp();
        return 0;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("%s\n", ZRT_VERSION_STRING);
        return 0;
    }
    for (const CliCommand& command : kCommands) {
        // The whole name must match; an abbreviation such as "pic" is an unknown command.
        if (std::strcmp(name, command.name) != 0) continue;
        // The command gets only the words after its name, an empty list when there are none.
        CommandLine line(command.name, std::vector<std::string>(argv + 2, argv + argc));
        return command.run(line);
    }
    // In a build without ZRT_CLI_DRAWING the drawing commands have no row, so "png" ends here too.
    std::fprintf(stderr, "zrt-cli: unknown command \"%s\"\n", name);
    printUsage(stderr);
    return kUsageExit;
}
