#pragma once
// The file a command writes: OUT "-" is standard output, which gets a file written aside first,
// because the writers seek (AVI, MP4), and copied out when complete; the file aside goes
// whatever ends the command, a closed pipe or a signal to stop included. (FILE "-", standard input,
// is read by readCommandSettings.)

#include <memory>
#include <string>

#include "cli/cli_prompts.h"
#include "io/replace_file.h"

namespace zrt {

// The operand that names standard input or output.
constexpr const char* kStandardStream = "-";

// Whether writing outputPath ("-": standard output) would write over the settings read from
// settingsPath ("-": standard input): both are one regular file, by device and inode, whether
// named, linked or redirected (`< plot.zrt`, `>> plot.zrt`).
bool writesOverSettings(const std::string& settingsPath, const std::string& outputPath);

// The exit status of a command whose standard output was closed before all was written to it:
// the status a shell gives a tool that SIGPIPE ended, which scripts that cut a pipe short
// (`| head`) already pass over.
constexpr int kClosedOutputExit = 141;

// Where a command writes OUT: OUT itself, or for "-" a file aside that finish() copies to
// standard output. The file aside is removed with this object.
class OutputOperand {
  public:
    // extension (".png") ends the name of the file aside, for writers that go by it.
    OutputOperand(std::string operand, const std::string& extension);
    ~OutputOperand();
    OutputOperand(const OutputOperand&) = delete;
    OutputOperand& operator=(const OutputOperand&) = delete;

    bool toStandardOutput() const { return m_aside; }
    // The path that the writer writes.
    const std::string& path() const { return m_path; }
    // Names the path to prompts for the writer's messages; false after telling on stderr, after
    // "zrt-cli COMMAND: ", why no file aside could be made.
    bool prepare(const char* command, CliPrompts& prompts) const;
    // For standard output, copies what was written aside: 0 when it was, otherwise the exit
    // status after telling why not (2, or kClosedOutputExit when the reader went away).
    int finish(const char* command) const;

  private:
    std::string m_path;
    bool m_aside = false;
    int m_asideError = 0;  // errno of a file aside that could not be made
    // SIGHUP, SIGINT and SIGTERM remove the file aside before they end the process.
    std::unique_ptr<RemovedOnSignal> m_removedOnSignal;
};

}  // namespace zrt
