#pragma once
// The file a command writes: OUT "-" is standard output, which gets a file written aside first,
// because the writers seek (AVI, MP4), and copied out when complete. (FILE "-", standard input,
// is read by readCommandSettings.)

#include <string>

#include "cli/cli_prompts.h"

namespace zrt {

// The operand that names standard input or output.
constexpr const char* kStandardStream = "-";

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
    // For standard output, copies what was written aside; false after telling why it could not.
    bool finish(const char* command) const;

  private:
    std::string m_path;
    bool m_aside = false;
    int m_asideError = 0;  // errno of a file aside that could not be made
};

}  // namespace zrt
