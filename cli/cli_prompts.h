#pragma once
// Prompts for the command line: every message is one line on stderr; questions and file
// dialogs are declined, since nobody is there to answer.

#include "plot/prompts.h"

namespace zrt {

class CliPrompts : public Prompts {
  public:
    // Prints "caption: text" as one line on stderr.
    void message(const char* text, const char* caption = nullptr) override;
};

}  // namespace zrt
