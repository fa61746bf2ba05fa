#pragma once
// Prompts for the command line: every message is one line on stderr, in the language that
// cli/cli_language.h chooses; questions and file dialogs are declined, since nobody is there to
// answer.

#include <string>
#include <utility>

#include "plot/prompts.h"

namespace zrt {

class CliPrompts : public Prompts {
  public:
    // Prints "caption: text" as one line on stderr; a message that a file cannot be opened or
    // is no settings file goes on with the file named last and, for the first, the system's
    // reason: "ZRT: File Cannot be opened! plot.zrt: No such file or directory".
    void message(const char* text, const char* caption = nullptr) override;

    // The file that the messages from here on are about.
    void nameFile(std::string path) { m_file = std::move(path); }
    // Prints "ZRT: text FILE", and with reason ": " and the system's reason for the last call
    // that failed.
    void fileMessage(const char* text, bool reason);

  private:
    std::string m_file;
};

}  // namespace zrt
