#pragma once
// The language of zrt-cli's messages, chosen as the window chooses it where no setting is kept:
// English when LANGUAGE starts with "en", else Japanese, the program's own; "--lang CODE" before
// the command stands for LANGUAGE=CODE.

namespace zrt {

// Takes "--lang CODE" or "--lang=CODE" from the front of argv[1..argc), setting LANGUAGE to
// CODE: how many words it took (0 when argv[1] is no --lang), or -1 after a usage error told on
// stderr, for a code other than "en" and "ja" or none.
int takeCliLanguage(int argc, char** argv);

// A line of zrt-cli's own in the language of the messages: english when LANGUAGE starts with
// "en", else japanese.
const char* inCliLanguage(const char* japanese, const char* english);

}  // namespace zrt
