// zrt-cli's messages in the language that LANGUAGE and --lang choose: English from the window's
// translations, Japanese as the program's own texts stand.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Runs zrt-cli's check on a file that is not there and on one that is no ZRT file, and compares
// what it writes to standard error with the texts expected in the chosen language. A LanguageCase
// gives the LANGUAGE to set and the words before the command; its Said picks which of the three
// expected texts must come out. LANGUAGE is set in this process and inherited by the program it
// starts, so the cases have to run one after another.
enum class Said { Japanese, English, Usage };

struct LanguageCase {
    const char* language;  // the environment's LANGUAGE; nullptr for none
    std::vector<std::string> before;  // the words before the command
    Said said;
};

TEST(CliLanguage, LanguageAndLangChooseTheMessagesLanguage) {
    const fs::path dir = fs::temp_directory_path() / ("zrt-cli-language-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string missing = (dir / "missing.zrt").string();
    const std::string notZrt = (dir / "not.zrt").string();
    std::ofstream(notZrt) << "no settings\n";

    const std::string japanese = "ZRT: File Cannot be opened! " + missing +
                                 ": No such file or directory\n"
                                 "ZRT: not ZRT file format... " + notZrt + "\n";
    const std::string english = "ZRT: The file cannot be opened. " + missing +
                                ": No such file or directory\n"
                                "ZRT: This is not a ZRT file. " + notZrt + "\n";
    const std::string usage = "zrt-cli: --lang takes en or ja\n";

    // The first entry of LANGUAGE decides, so fr:en stays Japanese though en follows, and --lang
    // outweighs LANGUAGE both ways. In the last case --lang has no value of its own: the word
    // after it is the command check, which is neither en nor ja.
    const LanguageCase cases[] = {
        {nullptr, {}, Said::Japanese},
        {"", {}, Said::Japanese},
        {"ja", {}, Said::Japanese},
        {"fr:en", {}, Said::Japanese},
        {"en", {}, Said::English},
        {"en_GB:en", {}, Said::English},
        {nullptr, {"--lang", "en"}, Said::English},
        {"ja", {"--lang=en"}, Said::English},
        {"en_US", {"--lang", "ja"}, Said::Japanese},
        {"en", {"--lang=ja"}, Said::Japanese},
        {"en", {"--lang", "de"}, Said::Usage},
        {nullptr, {"--lang=English"}, Said::Usage},
        {nullptr, {"--lang"}, Said::Usage},
    };
    for (const LanguageCase& c : cases) {
        std::string shown = c.language ? c.language : "(unset)";
        for (const std::string& word : c.before) shown += " " + word;
        SCOPED_TRACE("LANGUAGE=" + shown);
        if (c.language)
            setenv("LANGUAGE", c.language, 1);
        else
            unsetenv("LANGUAGE");
        std::string err;
        int status = 0;
        for (const std::string& file : {missing, notZrt}) {
            std::vector<std::string> args = c.before;
            args.insert(args.end(), {"check", file});
            const CliRun run = runCli(args);
            EXPECT_EQ(run.out, "");
            err += run.err;
            status = std::max(status, run.exitCode);
        }
        EXPECT_EQ(status, 2);
        switch (c.said) {
            case Said::Japanese: EXPECT_EQ(err, japanese); break;
            case Said::English: EXPECT_EQ(err, english); break;
            // Each of the two runs is refused at --lang, whatever its file, so the usage line
            // comes twice.
            case Said::Usage: EXPECT_EQ(err, usage + usage); break;
        }
    }
    // Leaves no LANGUAGE behind for later tests of this process, whichever case stands last.
    unsetenv("LANGUAGE");
    fs::remove_all(dir);
}

}  // namespace
