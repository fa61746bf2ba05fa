// Runs the built zrt-cli as a user would and checks what it prints and how it exits.

#include <fcntl.h>
#include <sched.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Holds zrt-cli to its exact exit codes and texts: a Case pairs arguments with the code and the
// two outputs they must give, and expectRuns plays a table of them through runCli. In these tables
// 0 is success, 1 a plot or expression that was read but cannot be worked out, and 2 a refused
// command line or a file that cannot be used. Tests on files build on the fixture CliCheck, which
// gives a test its own folder, writes settings files by replacing numbered lines of a default one,
// and makes the text that check should print from the same replacements.
struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
};

// The checks are EXPECTs, so a case that fails does not keep the later ones from running. Cases
// run in the order of the table, which matters where several write to one output name.
void expectRuns(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make an empty argument visible as []. The cut at 40 characters keeps the
        // 999 characters of longSum(500) out of a failure's trace.
        for (const std::string& arg : c.args) shown += " [" + arg.substr(0, 40) + "]";
        SCOPED_TRACE("zrt-cli" + shown);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// A sum of the given number of u's, so with U at 1 its value is the number of terms: longSum(3) is
// u+u+u, which gives 3. Less than one term still gives a single u.
std::string longSum(int terms) {
    std::string text = "u";
    for (int i = 1; i < terms; ++i) text += "+u";
    return text;
}

// The usage texts are compared whole, line break included, so a switch added to a command changes
// them here too.
const std::string kEvalUsage = "usage: zrt-cli eval EXPR [U [V]] [--t VALUE] [--set NAME=VALUE]...\n";
const std::string kCheckUsage = "usage: zrt-cli check FILE [--fit | --fit-equal]\n";
// Ends in a blank because the status follows on the same line: the cases append "(status 1)\n" or
// "(status 2)\n" and then the lines made by fault.
const std::string kNotCompiled = "zrt-cli eval: the expression does not compile ";

// The message of a file that is not there: the program's sentence, the file, the reason.
std::string cannotOpen(const std::string& path) {
    // The reason is the system's own text for a missing file or folder. The mesh test uses the
    // same line for an output whose folder does not exist.
    return "ZRT: File Cannot be opened! " + path + ": No such file or directory\n";
}

// The lines under a status line: the text, and the caret line from column 1 of the text.
// The fault's lines, then the hint's line when there is one.
std::string fault(const std::string& text, const std::string& caret, const std::string& hint = "") {
    // The text and the caret line get the same indent of two blanks, so the caret argument counts
    // its blanks from the text's first column. For u*-v the caret is "  ^ at 3: ...", two blanks
    // that put the mark under the minus. Without a hint no third line is added, not even an empty
    // one.
    return "  " + text + "\n  " + caret + "\n" + (hint.empty() ? "" : "  " + hint + "\n");
}

// Numbers print with up to 17 significant digits, enough to tell one double from its neighbours,
// so 0.1 shows as 0.10000000000000001 while 1e3 stays 1000. A refused expression leaves standard
// output empty and exits with 1; a command line without an expression exits with 2.
TEST(CliEval, ValuesAndFailures) {
    // In these cases status 1 stands for a character or name that is not known, an empty text or a
    // stray ")", and status 2 for parts that do not fit together. A minus may open an expression,
    // as in -u, but not follow another operator, so u*-v fails at 3. A fault found at the end is
    // marked one past it: three blanks give column 4.
    expectRuns({
        {{"eval", "1+2"}, 0, "3\n", ""},
        {{"eval", "u*v", "2", "3"}, 0, "6\n", ""},
        {{"eval", "v", "1", "-2"}, 0, "-2\n", ""},
        {{"eval", "-u", "-1.5"}, 0, "1.5\n", ""},
        {{"eval", "u", "0.1"}, 0, "0.10000000000000001\n", ""},
        {{"eval", "u", "1e3"}, 0, "1000\n", ""},
        {{"eval", "POW(u,v)", "2", "10"}, 0, "1024\n", ""},
        {{"eval", "(u<v)&(v<3)", "1", "2"}, 0, "1\n", ""},
        {{"eval", longSum(500), "1"}, 0, "500\n", ""},
        {{"eval", "sin(u)"},
         1,
         "",
         kNotCompiled + "(status 1)\n" +
             fault("sin(u)", "^ at 1: unknown character", "functions are upper case: SIN")},
        {{"eval", ""}, 1, "", kNotCompiled + "(status 1)\n" + fault("", "^ at 1: empty text")},
        {{"eval", "u*-v"},
         1,
         "",
         kNotCompiled + "(status 2)\n" + fault("u*-v", "  ^ at 3: operator without operands")},
        {{"eval", "   "},
         1,
         "",
         kNotCompiled + "(status 2)\n" + fault("   ", "   ^ at 4: no value")},
        {{"eval", "SIN(u)+*v"},
         1,
         "",
         kNotCompiled + "(status 2)\n" +
             fault("SIN(u)+*v", "       ^ at 8: operator without operands")},
        {{"eval", "2 u", "1"},
         1,
         "",
         kNotCompiled + "(status 2)\n" +
             fault("2 u", "  ^ at 3: more than one value", "write 2*u")},
        {{"eval", "SIN(u))"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("SIN(u))", "      ^ at 7: \")\" without \"(\"")},
        // A tab and a line break take one column each, so the caret stays under its character.
        {{"eval", "u\t+\nv"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("u + v", " ^ at 2: unknown character")},
        {{"eval", "1+\xe8\x89\xb2"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("1+\xe8\x89\xb2", "  ^ at 3: unknown character")},
        {{"eval"}, 2, "", kEvalUsage},
    });
}

// --t makes t a variable of that value; without it t is the unknown letter it always was. The
// switch stands anywhere among the operands, which may still begin with "-".
TEST(CliEval, TWithItsValue) {
    // After "--" even a word spelled like a switch is an operand: in the fifth case -2 becomes U
    // and u-t is -2-1 = -3, and in the last one "--t" is the expression, whose t at column 3 is
    // unknown. The hint to use --t comes where t has no value; with --t given, "t t" fails without
    // it. "-t" with a single minus is an expression too, 4 for a t of -4.
    expectRuns({
        {{"eval", "u+t", "1", "2"},
         1,
         "",
         kNotCompiled + "(status 1)\n" +
             fault("u+t", "  ^ at 3: unknown character", "give t a value with --t")},
        {{"eval", "u+t", "1", "2", "--t", "0.5"}, 0, "1.5\n", ""},
        {{"eval", "--t=2", "t*u", "3"}, 0, "6\n", ""},
        {{"eval", "-t", "--t", "-4"}, 0, "4\n", ""},
        {{"eval", "u-t", "--t", "1", "--", "-2"}, 0, "-3\n", ""},
        {{"eval", "t", "--t", "1", "--t", "7"}, 0, "7\n", ""},
        {{"eval", "T", "--t", "1"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("T", "^ at 1: unknown name")},
        {{"eval", "t t", "--t", "1"},
         1,
         "",
         kNotCompiled + "(status 2)\n" + fault("t t", "  ^ at 3: more than one value")},
        {{"eval", "t", "--t", "x"},
         2,
         "",
         "zrt-cli eval: --t wants a finite number, not \"x\"\n" + kEvalUsage},
        {{"eval", "t", "--t"}, 2, "", "zrt-cli eval: --t wants a finite number\n" + kEvalUsage},
        {{"eval", "t", "--t="}, 2, "", "zrt-cli eval: --t wants a finite number\n" + kEvalUsage},
        {{"eval", "--", "--t"},
         1,
         "",
         kNotCompiled + "(status 1)\n" +
             fault("--t", "  ^ at 3: unknown character", "give t a value with --t")},
    });
}

// For eval, --set defines each name it gives; a name without it is an unknown character.
TEST(CliEval, NamedParametersFromSet) {
    // The name ends at the first "=" of the value, so --set=w=-1.5 gives w -1.5, and -w*t with t
    // at 2 is 3. A name has to be one letter and not a variable such as u. An infinite value is
    // taken here, though --t refuses one. One bad --set fails the command even when an earlier one
    // was good.
    expectRuns({
        {{"eval", "a*u+b", "2", "--set", "a=3", "--set", "b=0.5"}, 0, "6.5\n", ""},
        {{"eval", "a*u+b", "2", "--set", "a=3"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("a*u+b", "    ^ at 5: unknown character")},
        {{"eval", "a", "2"}, 1, "", kNotCompiled + "(status 1)\n" + fault("a", "^ at 1: unknown character")},
        {{"eval", "a", "--set", "a=1", "--set", "a=2"}, 0, "2\n", ""},
        {{"eval", "-w*t", "--set=w=-1.5", "--t", "2"}, 0, "3\n", ""},
        {{"eval", "a", "--set", "a=-inf"}, 0, "-inf\n", ""},
        {{"eval", "a", "--set", "a"},
         2,
         "",
         "zrt-cli eval: --set wants a parameter's letter, \"=\" and a number, not \"a\"\n" +
             kEvalUsage},
        {{"eval", "u", "--set", "u=1"},
         2,
         "",
         "zrt-cli eval: --set wants a parameter's letter, \"=\" and a number, not \"u=1\"\n" +
             kEvalUsage},
        {{"eval", "a", "--set", "a=1", "--set", "ab=1"},
         2,
         "",
         "zrt-cli eval: --set wants a parameter's letter, \"=\" and a number, not \"ab=1\"\n" +
             kEvalUsage},
        {{"eval", "a", "--set", "a=x"},
         2,
         "",
         "zrt-cli eval: --set wants a parameter's letter, \"=\" and a number, not \"a=x\"\n" +
             kEvalUsage},
    });
}

// Whatever sign bit a non-number carries, it prints as one word; every number keeps its digits.
TEST(CliEval, NonNumbersPrintAsWords) {
    // Negating a non-number may flip its sign bit, which printf-like output would show as -nan;
    // hence the pairs with and without a minus. Zero and infinity do keep their sign: -u with no U
    // given takes u as 0 and prints -0. -1e-320 lies below the normal range of a double, so its
    // printed digits are those of the nearest value that can be held.
    expectRuns({
        {{"eval", "SQR(-1)"}, 0, "nan\n", ""},
        {{"eval", "-SQR(-1)"}, 0, "nan\n", ""},
        {{"eval", "0/0"}, 0, "nan\n", ""},
        {{"eval", "LOG(-1)"}, 0, "nan\n", ""},
        {{"eval", "u", "-nan"}, 0, "nan\n", ""},
        {{"eval", "1/0"}, 0, "inf\n", ""},
        {{"eval", "EXP(1000)"}, 0, "inf\n", ""},
        {{"eval", "-1/0"}, 0, "-inf\n", ""},
        {{"eval", "LOG(0)"}, 0, "-inf\n", ""},
        {{"eval", "u*v", "-1e308", "10"}, 0, "-inf\n", ""},
        {{"eval", "u", "1e308"}, 0, "1e+308\n", ""},
        {{"eval", "u", "-1e-320"}, 0, "-9.9998886718268301e-321\n", ""},
        {{"eval", "-u"}, 0, "-0\n", ""},
    });
}

TEST(CliCommandLine, VersionHelpAndUsage) {
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version is spelled out, so a new version of the program has to be entered here as well.
    EXPECT_EQ(version.out, "1.3.5\n");

    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The full help is searched for pieces instead of being compared whole, so its other wording
    // can change without touching this test.
    EXPECT_NE(help.out.find("zrt-cli eval EXPR [U [V]]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("zrt-cli check FILE"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    // The first entry names its type because the loop takes the element type of the list from it;
    // the bare braces that follow could not supply one. "Eval" is among the refused words since
    // commands are told apart by case.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"frobnicate"}, {"-x"}, {"Eval", "1"}}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(nothing)" : args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: zrt-cli eval EXPR [U [V]] [--t VALUE] [--set NAME=VALUE]...\n"), std::string::npos)
            << run.err;
    }
    // rfind with start position 0 can match at the beginning and nowhere else, so this asks
    // whether the text starts with the message; the usage may follow it. Other tests in this file
    // check beginnings in the same way.
    EXPECT_EQ(runCli({"frobnicate"}).err.rfind("zrt-cli: unknown command \"frobnicate\"\n", 0), 0u);
}

// -h and --help print a command's usage wherever they stand before "--"; the words of eval are
// operands, so its "--HELP" is an expression.
TEST(CliCommandLine, HelpOfEachCommand) {
    const std::string kDxfUsage = "usage: zrt-cli dxf FILE OUT.dxf [--threads N] [--t VALUE] [--set NAME=VALUE]...\n";
    // Help is answered before the operands are counted or a file is opened: dxf --help succeeds
    // with no FILE, and dxf --help out.dxf with one operand too few. After "--" the same word is
    // an expression, two minus signs and then an unknown h at column 3.
    expectRuns({
        {{"eval", "--help"}, 0, kEvalUsage, ""},
        {{"eval", "u", "-h"}, 0, kEvalUsage, ""},
        {{"check", "--help"}, 0, kCheckUsage, ""},
        {{"dxf", "--help"}, 0, kDxfUsage, ""},
        {{"eval", "--HELP"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("--HELP", "  ^ at 3: unknown name")},
        {{"eval", "--", "--help"},
         1,
         "",
         kNotCompiled + "(status 1)\n" + fault("--help", "  ^ at 3: unknown character")},
        {{"check", "--help", "--help"}, 0, kCheckUsage, ""},
        {{"dxf", "--help", "out.dxf"}, 0, kDxfUsage, ""},
    });
}

// The usage lines of "zrt-cli --help" without "usage:", one a command: "dxf FILE OUT.dxf ...".
std::vector<std::string> listedUsages() {
    // Reads the list from the program itself, so a new command is covered by the test below
    // without being named here.
    std::istringstream help(runCli({"--help"}).out);
    std::vector<std::string> usages;
    for (std::string line; std::getline(help, line);) {
        const std::size_t at = line.find("zrt-cli ");
        // "zrt-cli " has eight characters, so at + 8 is where the command's name starts. Lines on
        // which a switch stands there, such as --help, belong to no command and are left out.
        if (at == std::string::npos || line.compare(at + 8, 2, "--") == 0) continue;
        // A usage line begins with "usage: " or with seven blanks, the same width, where it stands
        // under the first. This keeps out a sentence that merely mentions zrt-cli.
        if (line.rfind("usage: ", 0) == 0 || line.rfind("       ", 0) == 0)
            usages.push_back(line.substr(at + 8));
    }
    return usages;
}

// The words of text, whatever the blanks between them.
std::string words(const std::string& text) {
    // Reading by words treats line breaks as blanks, so the four lines of mesh's wrapped usage
    // become one line that can be compared with the listed one.
    std::istringstream in(text);
    std::string joined;
    for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// Each command's -h is the line that --help lists for it, wrapped.
TEST(CliCommandLine, EachCommandsHelpIsItsListedUsage) {
    const std::vector<std::string> usages = listedUsages();
    // Were the help laid out differently, listedUsages might find nothing and the loop below would
    // pass without a single check. The lower bound makes that a failure.
    EXPECT_GE(usages.size(), 4u);
    for (const std::string& usage : usages) {
        const std::string command = usage.substr(0, usage.find(' '));
        for (const char* help : {"-h", "--help"}) {
            SCOPED_TRACE(command + " " + help);
            const CliRun run = runCli({command, help});
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, "");
            // The usage ends at the first empty line, and whatever follows it is not compared.
            // When there is no empty line, find gives npos and substr takes the whole output.
            EXPECT_EQ(words(run.out.substr(0, run.out.find("\n\n"))), "usage: zrt-cli " + usage);
        }
    }
}

// Switches as other tools take them: "=", "--", the last of two, and values that say what they
// take when refused.
TEST(CliCommandLine, SwitchesAndTheirValues) {
    const std::string kDxfUsage = "usage: zrt-cli dxf FILE OUT.dxf [--threads N] [--t VALUE] [--set NAME=VALUE]...\n";
    const std::string kThreads = "zrt-cli dxf: --threads wants 1 to 64, not ";
    // A file that does not exist shows how far a command got: a usage message means that the
    // arguments were refused, a message that the file cannot be opened means that they were
    // accepted.
    const std::string missing = "/nonexistent/none.zrt";
    // With --threads 0 and then --threads 2 the run gets as far as opening the file, so a bad
    // value is not refused when a later one replaces it. A value that is empty or left out has
    // nothing to quote, and its message ends after the range. The third operand of dxf is
    // unexpected even after "--", where "--threads" is a plain word.
    expectRuns({
        {{"dxf", "--threads=0", missing, "out.dxf"}, 2, "", kThreads + "\"0\"\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads", "65"}, 2, "", kThreads + "\"65\"\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads", "two"},
         2,
         "",
         kThreads + "\"two\"\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads=2.5"}, 2, "", kThreads + "\"2.5\"\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads="},
         2,
         "",
         "zrt-cli dxf: --threads wants 1 to 64\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads"},
         2,
         "",
         "zrt-cli dxf: --threads wants 1 to 64\n" + kDxfUsage},
        {{"dxf", missing, "out.dxf", "--threads", "0", "--threads", "2"},
         2,
         "",
         cannotOpen(missing)},
        {{"dxf", missing, "out.dxf", "--", "--threads"},
         2,
         "",
         "zrt-cli dxf: unexpected argument \"--threads\"\n" + kDxfUsage},
        {{"dxf", missing, "-x"}, 2, "", "zrt-cli dxf: unexpected argument \"-x\"\n" + kDxfUsage},
        {{"eval", "u", "1", "2", "3"},
         2,
         "",
         "zrt-cli eval: unexpected argument \"3\"\n" + kEvalUsage},
        {{"eval", "u", "abc"}, 2, "", "zrt-cli eval: U wants a number, not \"abc\"\n" + kEvalUsage},
        {{"eval", "u", "1", "2x"},
         2,
         "",
         "zrt-cli eval: V wants a number, not \"2x\"\n" + kEvalUsage},
        {{"eval", "--", "-u", "-2"}, 0, "2\n", ""},
        {{"check", "--fit=1", missing}, 2, "", cannotOpen(missing)},
    });
}

// Gives a test a temporary folder of its own for settings files and results. A test describes a
// file by its changes to the 27 default lines; settingsFile writes it, and canonical gives the
// text that check should print for the same or for other changes.
class CliCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zrt-cli-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer, and
        // the path is taken from pattern afterwards. If it fails, the fatal failure keeps the
        // test's body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The form with an error code does not throw, so a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(m_dir, ignored);
    }
    // A settings file: the default lines with the given lines (numbered from 1) replaced.
    std::string settingsFile(const std::vector<std::pair<int, std::string>>& changes,
                             const char* lineEnd = "\n") {
        std::vector<std::string> lines = defaultLines();
        // Numbers run from 1 to 27 and are not checked, so one outside that range would write
        // beyond the vector. Changes apply in order, and the last one for a line stays, which the
        // function with relies on.
        for (const auto& [number, text] : changes) lines[number - 1] = text;
        std::string content;
        for (const std::string& line : lines) content += line + lineEnd;
        // The running number gives each file its own name, so a table can call settingsFile
        // several times and its files stand side by side.
        const std::string path = (m_dir / ("file" + std::to_string(++m_files) + ".zrt")).string();
        // Binary mode keeps the line ends as they are given, "\r\n" included. The stream is a
        // temporary that closes at the end of the statement, so the file is complete when its path
        // is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::vector<std::string> defaultLines() {
        return {"ZRT_DOC-version 1.0",
                "xrange:-1~1",
                "yrange:-1~1",
                "zrange:-1~1",
                "scale:1",
                "camera:(2,-4,4)",
                "x1=",
                "y1=",
                "z1=",
                "u=0,1/10",
                "v=0,1/10",
                "red=1",
                "green=0",
                "blue=0",
                "x2=",
                "y2=",
                "z2=",
                "u=0,1/10",
                "v=0,1/10",
                "red=1",
                "green=0",
                "blue=0",
                "draw=0",
                "wire=0",
                "autocolor1=0",
                "autocolor2=0",
                "EOF......"};
    }
    // The text check is to print for a file with these changes. It ends its lines with "\n"
    // whatever line ends the file had, and it needs no folder, so it is static.
    static std::string canonical(const std::vector<std::pair<int, std::string>>& changes) {
        std::vector<std::string> lines = defaultLines();
        for (const auto& [number, text] : changes) lines[number - 1] = text;
        std::string content;
        for (const std::string& line : lines) content += line + "\n";
        return content;
    }

    fs::path m_dir;
    // Counts the files settingsFile has written in this test; it is raised before use, so the
    // first is file1.zrt.
    int m_files = 0;
};

using Changes = std::vector<std::pair<int, std::string>>;
// The least that makes a model compile, since the default lines leave graph 1's expressions empty
// and check would exit with 1.
const Changes kGraph1 = {{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*v"}};

// Graph 1's surface u, v, u*v with more changes.
Changes with(const Changes& more) {
    Changes all = kGraph1;
    // The new changes come after those of kGraph1, so one for the same line replaces it: with({{9,
    // "z1=u*-v"}}) keeps x1=u and y1=v and has the bad Z.
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Graph K's lines as Save As writes them: the surface u, v and z, its u line, red, show.
std::string graphLines(int k, const std::string& x, const std::string& z,
                       const std::string& u = "0,1/10", const std::string& red = "1",
                       const std::string& show = "1") {
    const std::string n = std::to_string(k);
    return "x" + n + "=" + x + "\ny" + n + "=v\nz" + n + "=" + z + "\nu" + n + "=" + u + "\nv" + n +
           "=0,1/10\nred" + n + "=" + red + "\ngreen" + n + "=0\nblue" + n + "=0\nautocolor" + n +
           "=0\nshow" + n + "=" + show + "\n";
}

// Checks which expressions count. Graph 2 counts when draw is not 0, and colours count when the
// graph's automatic colouring is off; elsewhere a text that does not compile, such as x2=?, is let
// pass. A fault in graph 1 does not end the check: graph 2's are listed after it.
TEST_F(CliCheck, CountedExpressionsAndExitCodes) {
    const Changes& graph1 = kGraph1;
    const std::string kEmpty = fault("", "^ at 1: empty text");
    struct CheckCase {
        const char* what;
        Changes changes;
        int exitCode;
        std::string err;
    } cases[] = {
        {"graph 1 compiles", graph1, 0, ""},
        {"empty texts of a fresh model",
         {},
         1,
         "graph 1 X: status 1\n" + kEmpty + "graph 1 Y: status 1\n" + kEmpty +
             "graph 1 Z: status 1\n" + kEmpty},
        {"a bad Z", with({{9, "z1=u*-v"}}), 1,
         "graph 1 Z: status 2\n" + fault("u*-v", "  ^ at 3: operator without operands")},
        {"a bad colour", with({{13, "green=sin(u)"}}), 1,
         "graph 1 green: status 1\n" +
             fault("sin(u)", "^ at 1: unknown character", "functions are upper case: SIN")},
        {"a bad colour under automatic colouring",
         with({{13, "green=sin(u)"}, {25, "autocolor1=1"}}), 0, ""},
        {"graph 2 hidden", with({{15, "x2=?"}}), 0, ""},
        {"graph 2 shown",
         with({{15, "x2=?"}, {16, "y2=v"}, {17, "z2=1"}, {20, "red=("}, {23, "draw=1"}}), 1,
         "graph 2 X: status 1\n" + fault("?", "^ at 1: unknown character") +
             "graph 2 red: status 2\n" + fault("(", "^ at 1: nothing in the parentheses")},
        {"graph 2 shown with automatic colouring",
         with({{15, "x2=u"},
               {16, "y2=v"},
               {17, "z2=1"},
               {20, "red=("},
               {23, "draw=1"},
               {26, "autocolor2=1"}}),
         0, ""},
        {"flags written back as the file gives them",
         with({{15, "x2=u"},
               {16, "y2=v"},
               {17, "z2=1"},
               {23, "draw=2"},
               {24, "wire=-7"},
               {25, "autocolor1=2147483647"}}),
         0, ""},
        {"both graphs fail", with({{7, "x1=U"}, {23, "draw=1"}}), 1,
         "graph 1 X: status 1\n" + fault("U", "^ at 1: unknown name") + "graph 2 X: status 1\n" +
             kEmpty + "graph 2 Y: status 1\n" + kEmpty + "graph 2 Z: status 1\n" + kEmpty},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli({"check", settingsFile(c.changes)});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // The settings are printed even when an expression fails and the exit code is 1. Flags
        // come out as the numbers they were, so draw=2 and wire=-7 are not turned into 1.
        EXPECT_EQ(run.out, canonical(c.changes));
        EXPECT_EQ(run.err, c.err);
    }
}

// A damaged line does not make the file unreadable: check exits with 0 and says nothing. The scale
// line with a blank before its colon is passed over, and the default scale:1 is printed. The
// camera with two numbers comes out as (4,2,4), the blank in 1/ 20 is dropped, wire=1.5 is cut to
// 1, and the last line is written as the proper end mark whatever it said. The "\r\n" line ends
// become "\n".
TEST_F(CliCheck, PrintsWhatOpenMakesOfADamagedFile) {
    const std::string path = settingsFile({{5, "scale :2"},
                                           {6, "camera:(1,2)"},
                                           {7, "x1=u"},
                                           {8, "y1=v"},
                                           {9, "z1=0"},
                                           {10, "u=-1,1/ 20"},
                                           {24, "wire=1.5"},
                                           {27, "anything"}},
                                          "\r\n");
    const CliRun run = runCli({"check", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, canonical({{6, "camera:(4,2,4)"},
                                  {7, "x1=u"},
                                  {8, "y1=v"},
                                  {9, "z1=0"},
                                  {10, "u=-1,1/20"},
                                  {24, "wire=1"}}));
}

// A count a picture refuses becomes 10 in both graphs; as read it would be written cut to six
// digits, a count just below the limit that draws for minutes.
TEST_F(CliCheck, ARefusedDivisionCountIsWrittenAsTheTenItBecomes) {
    // Here read is what the file says and written what check must print. They differ where a count
    // was refused, and in the case just below the limit, where 2147483647 is accepted but printed
    // with six digits as 2.14748e+09.
    struct Case {
        const char* what;
        Changes read, written;
    } cases[] = {
        {"graph 1 u, graph 2's u too", with({{10, "u=0,1/2147483648"}, {18, "u=0,1/50"}}),
         with({{18, "u=0,1/10"}})},
        {"graph 1 v", with({{11, "v=-1,1/1e12"}}), with({{11, "v=-1,1/10"}})},
        {"just below the limit stays", with({{10, "u=0,1/2147483647"}}),
         with({{10, "u=0,1/2.14748e+09"}})},
        {"a hidden graph 2 keeps its own", with({{19, "v=0,1/5e9"}, {11, "v=0,1/40"}}),
         with({{19, "v=0,1/10"}, {11, "v=0,1/40"}})},
        {"a shown graph 2 gives graph 1's",
         with({{15, "x2=u"},
               {16, "y2=v"},
               {17, "z2=1"},
               {23, "draw=1"},
               {19, "v=0,1/5e9"},
               {11, "v=0,1/40"}}),
         with({{15, "x2=u"}, {16, "y2=v"}, {17, "z2=1"}, {23, "draw=1"}})},
    };
    // The first case sets graph 2's count to 50 beside graph 1's refused 2147483648, to show that
    // the 10 replaces good counts as well. A hidden graph 2 with a refused count gets the 10
    // alone, and graph 1 keeps its 40; once graph 2 is shown, graph 1's 40 becomes 10 too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli({"check", settingsFile(c.read)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, canonical(c.written));
    }
}

// The graphs after the first two are checked and written back as graph 2 is: the faults of each
// shown one named by its number, a refused count of a shown one 10 in every graph.
TEST_F(CliCheck, GraphsFromTheThirdOn) {
    // Graph 1 starts from a count of 40 rather than the default 10, so the output shows whether a
    // refused count elsewhere has reset it.
    const Changes u40 = with({{10, "u=0,1/40"}});
    // Graphs from the third on are written after the end mark, so each case has two parts:
    // numbered changes for the first 27 lines, and the text that follows them, once as read and
    // once as written. The numbers are closed up in writing: from a file with graphs 9 and 4,
    // graph 4 is written as 3 and graph 9 as 4. The three lines given for graph 4 are completed
    // with the default ones.
    struct GraphsCase {
        const char* what;
        Changes read;
        std::string after;  // the lines after the end mark
        int exitCode;
        Changes written;
        std::string writtenAfter;
        std::string err;
    } cases[] = {
        {"three more", kGraph1,
         graphLines(3, "u", "1") + graphLines(4, "u", "2") + graphLines(5, "u", "3"), 0, kGraph1,
         graphLines(3, "u", "1") + graphLines(4, "u", "2") + graphLines(5, "u", "3"), ""},
        {"numbers that skip are written in order", kGraph1,
         graphLines(9, "u", "2") + "x4=u\ny4=v\nz4=1\n", 0, kGraph1,
         graphLines(3, "u", "1") + graphLines(4, "u", "2"), ""},
        {"a shown graph 3 that does not compile", kGraph1,
         graphLines(3, "?", "1", "0,1/10", "("), 1, kGraph1,
         graphLines(3, "?", "1", "0,1/10", "("),
         "graph 3 X: status 1\n" + fault("?", "^ at 1: unknown character") +
             "graph 3 red: status 2\n" + fault("(", "^ at 1: nothing in the parentheses")},
        {"a hidden one is not named", kGraph1, graphLines(3, "?", "1", "0,1/10", "(", "0"), 0,
         kGraph1, graphLines(3, "?", "1", "0,1/10", "(", "0"), ""},
        {"graph 4's refused count is 10 in every graph", u40,
         graphLines(3, "u", "1", "0,1/5") + graphLines(4, "u", "1", "0,1/2147483648"), 0, kGraph1,
         graphLines(3, "u", "1") + graphLines(4, "u", "1"), ""},
        {"a hidden graph 4 keeps graph 1's count", u40,
         graphLines(4, "u", "1", "0,1/2147483648", "1", "0"), 0, u40,
         graphLines(3, "u", "1", "0,1/10", "1", "0"), ""},
    };
    for (const GraphsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = settingsFile(c.read);
        // Append mode puts the extra graphs after the end mark of the file that settingsFile has
        // just closed.
        std::ofstream(path, std::ios::app) << c.after;
        const CliRun run = runCli({"check", path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, canonical(c.written) + c.writtenAfter);
        EXPECT_EQ(run.err, c.err);
    }
}

// zrt-cli is a filter: a pipe is read as a file is (the window reads regular files only).
TEST_F(CliCheck, ReadsAPipe) {
    const std::string pipe = (m_dir / "pipe.zrt").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string content = canonical({{7, "x1=u"}, {8, "y1=v"}, {9, "z1=1"}});
    // Opening a pipe for writing waits until somebody opens it for reading. Done on this thread it
    // would block before runCli could start the reader, so the writer gets a thread of its own.
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << content; });
    const CliRun run = runCli({"check", pipe});
    // Should zrt-cli not have opened the pipe, the writer still waits for a reader.
    const int unblock = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // The reading end stays open until the writer is done; closed earlier, a late write would meet
    // a pipe without a reader. The settings text is far smaller than a pipe's buffer, so the
    // writer finishes even if nobody reads it.
    writer.join();
    close(unblock);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, content);
}

// After "--" a name that begins with "-" is a file like others, so -missing.zrt is looked for. The
// clash of --fit with --fit-equal is told before the file is opened, since notes.txt would be
// refused otherwise. Without a FILE the usage alone is printed, clash or not.
TEST_F(CliCheck, RefusedFiles) {
    const std::string notZrt = (m_dir / "notes.txt").string();
    std::ofstream(notZrt) << "hello\n";
    expectRuns({
        {{"check", (m_dir / "missing.zrt").string()},
         2,
         "",
         cannotOpen((m_dir / "missing.zrt").string())},
        {{"check", "--", "-missing.zrt"}, 2, "", cannotOpen("-missing.zrt")},
        {{"check", notZrt}, 2, "", "ZRT: not ZRT file format... " + notZrt + "\n"},
        {{"check"}, 2, "", kCheckUsage},
        {{"check", notZrt, notZrt},
         2,
         "",
         "zrt-cli check: unexpected argument \"" + notZrt + "\"\n" + kCheckUsage},
        {{"check", notZrt, "--fit", "--fit-equal"},
         2,
         "",
         "zrt-cli check: --fit excludes --fit-equal\n" + kCheckUsage},
        {{"check", "--fit"}, 2, "", kCheckUsage},
        {{"check", "--fit", "--fit-equal"}, 2, "", kCheckUsage},
        {{"check", notZrt, "-x"},
         2,
         "",
         "zrt-cli check: unexpected argument \"-x\"\n" + kCheckUsage},
    });
}

// The view box as the Set menu fits it, printed in the ranges of what Save As writes; where it
// cannot be fitted the file is printed as read, the reason told.
TEST_F(CliCheck, FitsTheViewBox) {
    const std::string torus = (fs::path(ZRT_SOURCE_DIR) / "examples" / "torus.zrt").string();
    std::string fitted = cliFileContent(torus);
    // The expected text is the example itself with its ranges replaced. An ASSERT leaves just this
    // lambda, but it marks the test as failed and keeps replace from being called with npos when
    // the example's ranges have changed.
    const auto replaceLine = [&](const std::string& from, const std::string& to) {
        const std::size_t at = fitted.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        fitted.replace(at, from.size(), to);
    };
    replaceLine("xrange:-3.2~3.2\nyrange:-3.2~3.2\nzrange:-3.2~3.2\n",
                "xrange:-3.3~3.3\nyrange:-3.3~3.3\nzrange:-1.1~1.1\n");
    std::string equal = fitted;
    // --fit-equal gives the three axes the same length, here that of x and y, so z grows from 1.1
    // to 3.3 on either side. 15 is the length of the text being replaced.
    equal.replace(equal.find("zrange:-1.1~1.1"), 15, "zrange:-3.3~3.3");

    using Changes = std::vector<std::pair<int, std::string>>;
    // -1-u*u is at most -1 whatever u is, so its logarithm is not a number at any grid point: the
    // expression compiles, but there is nothing to fit.
    const Changes noFinitePoint = {{7, "x1=LN(-1-u*u)"}, {8, "y1=v"}, {9, "z1=0"}};
    // A surface shrunk to one point has no extent to fit. The box then reaches 3 to either side of
    // it: x at 1 gives -2~4, y at 2 gives -1~5, and z at -3 gives -6~0.
    const Changes point = {{7, "x1=1"}, {8, "y1=2"}, {9, "z1=-3"}};
    const std::string kEmpty = fault("", "^ at 1: empty text");
    // When the box cannot be fitted the exit code is 1, yet the settings are still printed with
    // their old ranges. For an expression error the reason comes first and the faults follow, as
    // check lists them without --fit.
    expectRuns({
        {{"check", torus, "--fit"}, 0, fitted, ""},
        {{"check", "--fit-equal", torus}, 0, equal, ""},
        {{"check", settingsFile(point), "--fit"},
         0,
         canonical({{2, "xrange:-2~4"},
                    {3, "yrange:-1~5"},
                    {4, "zrange:-6~0"},
                    point[0],
                    point[1],
                    point[2]}),
         ""},
        {{"check", settingsFile(noFinitePoint), "--fit-equal"},
         1,
         canonical(noFinitePoint),
         "ZRT: The surfaces have no finite point; the view box is left as it is.\n"},
        {{"check", settingsFile({}), "--fit"},
         1,
         canonical({}),
         "ZRT: Graph 1 has an expression error; the view box is left as it is.\n"
         "graph 1 X: status 1\n" +
             kEmpty + "graph 1 Y: status 1\n" + kEmpty + "graph 1 Z: status 1\n" + kEmpty},
    });
}

// Grids whose points together are more than the machine's memory holds are refused before
// anything is walked or written, naming their counts; each count alone is well below 2^31.
TEST_F(CliCheck, GridsBeyondTheMemoryAreRefusedAtOnce) {
    // A count of divisions makes one point more than itself, so graph 1 has 1000000001 points each
    // way, together about 1e+18, and graph 2 with its 10 by 10 divisions has 11 x 11.
    const std::string huge = settingsFile({{7, "x1=u"},
                                           {8, "y1=v"},
                                           {9, "z1=u*v"},
                                           {10, "u=0,1/1000000000"},
                                           {11, "v=0,1/1000000000"},
                                           {23, "draw=1"},
                                           {15, "x2=u"},
                                           {16, "y2=v"},
                                           {17, "z2=v"}});
    const std::string out = (m_dir / "huge").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"mesh", huge, out + ".stl"}, {"dxf", huge, out + ".dxf"}, {"check", huge, "--fit"}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 1);
        // The amount of memory differs from machine to machine, so the message is checked up to
        // that number and, below, from behind it.
        EXPECT_EQ(run.err.rfind("zrt-cli " + args[0] +
                                    ": the grids hold 1e+18 points (graph 1 1000000001 x "
                                    "1000000001, graph 2 11 x 11), more than the ",
                                0),
                  0u)
            << run.err;
        EXPECT_NE(run.err.find(" that this machine's memory holds; nothing is done\n"),
                  std::string::npos);
        // The refusal has to come before the output is opened, or an empty file would be left
        // behind.
        EXPECT_FALSE(fs::exists(out + ".stl") || fs::exists(out + ".dxf"));
    }
    // check without --fit walks nothing and prints the file as ever.
    const CliRun run = runCli({"check", huge});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // A graph after the second counts as graph 2 does, named by its number; a hidden one not.
    const std::string third = settingsFile(kGraph1);
    // The v3 line comes after the one graphLines wrote and takes its place, which makes graph 3
    // large both ways. Graph 4 has a large u as well but is hidden, and graph 2 is not drawn in
    // the default lines, so the message names graphs 1 and 3.
    std::ofstream(third, std::ios::app)
        << graphLines(3, "u", "1", "0,1/1000000000") << "v3=0,1/1000000000\n"
        << graphLines(4, "u", "1", "0,1/1000000000", "1", "0");
    const CliRun mesh = runCli({"mesh", third, out + ".stl"});
    EXPECT_EQ(mesh.exitCode, 1);
    EXPECT_EQ(mesh.err.rfind("zrt-cli mesh: the grids hold 1e+18 points (graph 1 11 x 11, graph 3 "
                             "1000000001 x 1000000001), more than the ",
                             0),
              0u)
        << mesh.err;
}

TEST_F(CliCheck, MeshCommandWritesTheFormatOfTheName) {
    // The ending of OUT picks the format, in capitals too, and the last ending counts:
    // mesh.fit.ply is a PLY file. Switches that do not suit the format are refused with the usage.
    const std::string kUsage =
        "usage: zrt-cli mesh FILE OUT.{stl,obj,ply,glb,3mf} [--fit] [--no-weld] [--ascii]\n"
        "                    [--uv] [--thickness T] [--size-mm N]\n"
        "                    [--format stl|obj|ply|glb|3mf] [--threads N] [--t VALUE]\n"
        "                    [--set NAME=VALUE]...\n";
    // Six cells of a saddle beyond the view box: twelve triangles of twelve points.
    const std::string saddle =
        settingsFile({{7, "x1=u*4"}, {8, "y1=v"}, {9, "z1=u*v"}, {10, "u=0,1/2"}, {11, "v=0,1/3"}});
    const std::string out = (m_dir / "mesh").string();
    // This table has to come before the checks on files, which read what it wrote. Several refused
    // commands name mesh.stl or mesh.ply again, so the checks also show that a refused command
    // leaves an earlier result as it was.
    expectRuns({
        {{"mesh", "--help"}, 0, kUsage, ""},
        {{"mesh", saddle, out + ".stl", "--threads", "2"}, 0, "", ""},
        {{"mesh", saddle, out + ".OBJ"}, 0, "", ""},
        {{"mesh", saddle, out + ".ply", "--fit"}, 0, "", ""},
        {{"mesh", saddle, out + ".fit.ply", "--fit", "--threads", "1"}, 0, "", ""},
        {{"mesh", saddle, out + ".own.ply"}, 0, "", ""},
        {{"mesh", saddle, out + ".dxf"},
         2,
         "",
         "zrt-cli mesh: \"" + out + ".dxf\" does not end in .stl, .obj, .ply, .glb or .3mf\n" +
             kUsage},
        {{"mesh", saddle, out + ".glb", "--thickness", "0.25", "--size-mm", "50"}, 0, "", ""},
        {{"mesh", saddle, out + ".3mf", "--no-weld"}, 0, "", ""},
        {{"mesh", saddle, out + ".text.stl", "--ascii"}, 0, "", ""},
        {{"mesh", saddle, out + ".unwelded.obj", "--no-weld"}, 0, "", ""},
        {{"mesh", saddle, out + ".uv.obj", "--uv"}, 0, "", ""},
        {{"mesh", saddle, out + ".uv.glb", "--uv"}, 0, "", ""},
        {{"mesh", saddle, out + ".ply", "--ascii"},
         2,
         "",
         "zrt-cli mesh: --ascii is for .stl files\n" + kUsage},
        {{"mesh", saddle, out + ".uv.stl", "--uv"},
         2,
         "",
         "zrt-cli mesh: --uv is for .obj and .glb files\n" + kUsage},
        {{"mesh", saddle, out + ".stl", "--thickness", "-1"},
         2,
         "",
         "zrt-cli mesh: --thickness wants a length from 0.000001 to 1000000, not \"-1\"\n" +
             kUsage},
        {{"mesh", saddle, out + ".stl", "--size-mm", "nan"},
         2,
         "",
         "zrt-cli mesh: --size-mm wants a length from 0.001 to 1000000, not \"nan\"\n" + kUsage},
        // Lengths whose solids or sizes single precision cannot hold.
        {{"mesh", saddle, out + ".huge.stl", "--thickness", "1e308"},
         2,
         "",
         "zrt-cli mesh: --thickness wants a length from 0.000001 to 1000000, not \"1e308\"\n" +
             kUsage},
        {{"mesh", saddle, out + ".huge.stl", "--size-mm", "1e308"},
         2,
         "",
         "zrt-cli mesh: --size-mm wants a length from 0.001 to 1000000, not \"1e308\"\n" +
             kUsage},
        {{"mesh", saddle, out + ".tiny.stl", "--size-mm", "1e-308"},
         2,
         "",
         "zrt-cli mesh: --size-mm wants a length from 0.001 to 1000000, not \"1e-308\"\n" +
             kUsage},
        {{"mesh", saddle, out + ".inf.stl", "--t", "inf"},
         2,
         "",
         "zrt-cli mesh: --t wants a finite number, not \"inf\"\n" + kUsage},
        {{"mesh", saddle, out + ".stl", "--fat"},
         2,
         "",
         "zrt-cli mesh: unexpected argument \"--fat\"\n" + kUsage},
        {{"mesh", saddle}, 2, "", kUsage},
        {{"mesh", settingsFile({}), out + ".none.stl"},
         1,
         "",
         "ZRT: 式が誤っているので、出力できませんでした。\n"},
        {{"mesh", saddle, (m_dir / "no such folder" / "mesh.stl").string()},
         2,
         "",
         cannotOpen((m_dir / "no such folder" / "mesh.stl").string())},
    });
    // A binary STL file is a header of 80 bytes, a count of 4 and 50 bytes for each triangle: 84 +
    // 12 * 50 = 684.
    EXPECT_EQ(cliFileContent(out + ".stl").size(), 84u + 12 * 50);
    // A vertex line holds the position and then the colour, here the origin in the pure red of the
    // default red=1, green=0, blue=0.
    EXPECT_EQ(cliFileContent(out + ".OBJ").rfind("# ZRT mesh\no graph1\nv 0 0 0 1 0 0\n", 0), 0u);
    // With --uv the OBJ file has a texture coordinate per corner, and glTF TEXCOORD_0; without
    // it, neither has any.
    EXPECT_NE(cliFileContent(out + ".uv.obj").find("\nvt 0 0\n"), std::string::npos);
    EXPECT_EQ(cliFileContent(out + ".OBJ").find("\nvt "), std::string::npos);
    EXPECT_EQ(cliFileContent(out + ".unwelded.obj").find("\nvt "), std::string::npos);
    EXPECT_NE(cliFileContent(out + ".uv.glb").find("TEXCOORD_0"), std::string::npos);
    EXPECT_EQ(cliFileContent(out + ".glb").find("TEXCOORD_0"), std::string::npos);
    EXPECT_EQ(cliFileContent(out + ".text.stl").rfind("solid zrt\n", 0), 0u);
    EXPECT_EQ(cliFileContent(out + ".glb").rfind("glTF", 0), 0u);
    // A 3MF file is a ZIP package, and those begin with the letters PK.
    EXPECT_EQ(cliFileContent(out + ".3mf").rfind("PK", 0), 0u);
    const std::string fitted = cliFileContent(out + ".ply");
    EXPECT_EQ(fitted.rfind("ply\n", 0), 0u);
    // The same mesh made with --threads 1 and with the default number of threads must agree byte
    // for byte.
    EXPECT_EQ(fitted, cliFileContent(out + ".fit.ply"));
    EXPECT_NE(fitted, cliFileContent(out + ".own.ply"));
    // Fitting changes the values in the file but neither the points nor the triangles, so its
    // length stays that of the file written without --fit.
    EXPECT_EQ(fitted.size(), cliFileContent(out + ".own.ply").size());
    EXPECT_FALSE(fs::exists(out + ".none.stl"));
}

// "-" reads standard input as FILE and writes standard output as OUT, the same bytes as a file.
// This process and what it starts on one CPU, as taskset -c 0 runs them, while the object lives.
class OneCpu {
  public:
    OneCpu() {
        // The old mask is saved before anything changes. m_held records whether that worked, so
        // the destructor does not set an empty mask after a failure.
        m_held = sched_getaffinity(0, sizeof m_saved, &m_saved) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the first CPU this process may run on instead of CPU 0, which may lie outside its
        // allowed set; a mask with no allowed CPU would be refused.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &m_saved)) continue;
            CPU_SET(cpu, &one);
            break;
        }
        // A child process inherits the mask, and this is how the limit reaches the zrt-cli that
        // runCli starts.
        EXPECT_TRUE(m_held && sched_setaffinity(0, sizeof one, &one) == 0);
    }
    ~OneCpu() {
        if (m_held) sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    // A copy would put the old mask back when it is destroyed, while the first object still counts
    // on the single CPU.
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;

  private:
    cpu_set_t m_saved{};
    bool m_held = false;
};

// On one CPU every command runs its threads there, however many are asked for, and nothing of
// the thread library's reaches standard error.
TEST_F(CliCheck, OnOneCpuNothingButTheResultIsSaid) {
    const std::string saddle = settingsFile(with({{10, "u=0,1/40"}, {11, "v=0,1/40"}}));
    const std::string out = (m_dir / "one").string();
    // Has to be a named object: it holds the process to one CPU until the test ends, whereas a
    // temporary would give the others back at once.
    const OneCpu one;
    expectRuns({
        {{"dxf", saddle, out + ".dxf"}, 0, "", ""},
        {{"dxf", saddle, out + ".8.dxf", "--threads", "8"}, 0, "", ""},
        {{"mesh", saddle, out + ".stl", "--threads", "64"}, 0, "", ""},
        {{"mesh", saddle, out + ".obj"}, 0, "", ""},
    });
    // The drawing must not depend on how many threads were asked for, so the default and --threads
    // 8 give the same bytes.
    EXPECT_EQ(cliFileContent(out + ".dxf"), cliFileContent(out + ".8.dxf"));
}

TEST_F(CliCheck, StandardInputAndOutput) {
    const std::string torus = (fs::path(ZRT_SOURCE_DIR) / "examples" / "torus.zrt").string();
    const std::string torusText = cliFileContent(torus);
    const std::string dxf = (m_dir / "torus.dxf").string();
    const std::string obj = (m_dir / "torus.obj").string();
    // The same commands write to named files first, and those files are the expected output of the
    // runs that use "-". An ASSERT stops the test here if they cannot be made.
    ASSERT_EQ(runCli({"dxf", torus, dxf}).exitCode, 0);
    ASSERT_EQ(runCli({"mesh", torus, obj}).exitCode, 0);
    const std::string kMeshUsage =
        "usage: zrt-cli mesh FILE OUT.{stl,obj,ply,glb,3mf} [--fit] [--no-weld] [--ascii]\n"
        "                    [--uv] [--thickness T] [--size-mm N]\n"
        "                    [--format stl|obj|ply|glb|3mf] [--threads N] [--t VALUE]\n"
        "                    [--set NAME=VALUE]...\n";
    // Like the outer Case, with the text to feed to standard input added.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string out;
        std::string err;
    };
    // With "-" as OUT there is no ending to tell the format, so mesh needs --format, which takes
    // its value in capitals too; dxf has one format and needs nothing. Empty input is refused like
    // a file that is not ZRT, with "standard input" in place of the name.
    const Case cases[] = {
        {{"check", "-"}, torusText, 0, torusText, ""},
        {{"check", "-"}, "", 2, "", "ZRT: not ZRT file format... standard input\n"},
        {{"dxf", "-", "-"}, torusText, 0, cliFileContent(dxf), ""},
        {{"mesh", torus, "-", "--format", "OBJ"}, "", 0, cliFileContent(obj), ""},
        {{"mesh", torus, "-", "--format=obj"}, "", 0, cliFileContent(obj), ""},
        {{"mesh", torus, "-"},
         "",
         2,
         "",
         "zrt-cli mesh: standard output takes the format of --format\n" + kMeshUsage},
        {{"mesh", torus, "-", "--format", "dxf"},
         "",
         2,
         "",
         "zrt-cli mesh: --format wants stl, obj, ply, glb or 3mf, not \"dxf\"\n" + kMeshUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // EXPECT_EQ would print both texts in full on failure, and these are whole drawings; this
        // way the first 200 characters are shown.
        EXPECT_TRUE(run.out == c.out) << run.out.substr(0, 200);
        EXPECT_EQ(run.err, c.err);
    }
}

// check writes the extension lines back after the 27 as Save As would, and counts t as a
// variable only where the file defines it.
TEST_F(CliCheck, WritesTheParameterBack) {
    // The file gives tvalue before t and a note above them; check writes t first and drops the
    // note without a warning.
    const std::string withT = settingsFile({{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*t"}});
    std::ofstream(withT, std::ios::app) << "# a note\ntvalue=0.25\nt=-1,1/20\n";
    // Lines after the end mark that do not read are named, and the plot is read without them.
    const Changes surface = {{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*v"}};
    const std::string unread = settingsFile(surface);
    std::ofstream(unread, std::ios::app) << "colormap1=rainbow,z\nt=0,1/4\nopacity1=x\n"
                                         << "colormap2=viridis,t,0,inf\n";
    // A line that is not read gives a warning and leaves the exit code at 0. In the last file t is
    // not defined, so it is an unknown character as in eval, but the hint points to the plot's
    // Parameter t instead of --t.
    expectRuns({
        {{"check", withT},
         0,
         canonical({{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*t"}}) + "t=-1,1/20\ntvalue=0.25\n",
         ""},
        {{"check", unread},
         0,
         canonical(surface) + "t=0,1/4\ntvalue=0\n",
         "zrt-cli check: warning: line 28 is not read: its value does not read\n"
         "zrt-cli check: warning: line 30 is not read: its value does not read\n"
         "zrt-cli check: warning: line 31 is not read: its range has an end that is not finite\n"},
        {{"check", settingsFile({{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*t"}})},
         1,
         canonical({{7, "x1=u"}, {8, "y1=v"}, {9, "z1=u*t"}}),
         "graph 1 Z: status 1\n" +
             fault("u*t", "  ^ at 3: unknown character", "define t under Parameter t")},
    });
}

// check writes the named parameters back; the commands that draw take --set for a name the plot
// defines, draw a value outside its range (given or in the file) with a warning, and refuse any
// other name, telling it in the language of the messages.
TEST_F(CliCheck, NamedParametersAreWrittenBackAndSet) {
    const Changes inA = {{7, "x1=a*u"}, {8, "y1=v"}, {9, "z1=u*v"}};
    const std::string file = settingsFile(inA);
    std::ofstream(file, std::ios::app) << "param=a,0,2/20,1\nparam=u,0,1/2,1\nparam=a,5,6/7,8\n";
    const std::string beyond = settingsFile(inA);
    std::ofstream(beyond, std::ios::app) << "param=a,0,2/20,5\n";
    // Both warnings are expected from each command that reads this file, with the command's name
    // in front. They are the same text with and without --lang en.
    const auto unreadLines = [](const std::string& command) {
        return "zrt-cli " + command + ": warning: line 29 is not read: its value does not read\n" +
               "zrt-cli " + command + ": warning: line 30 is not read: its value does not read\n";
    };
    // Draws a plot that has the number written out in place of a, as the measure for the one drawn
    // with --set. A lambda that returns a value cannot use ASSERT, hence the EXPECT.
    const auto dxfOf = [&](const Changes& changes) {
        // The name is made before settingsFile raises m_files, so the next call gets another one.
        const std::string out = (m_dir / ("plain" + std::to_string(m_files) + ".dxf")).string();
        EXPECT_EQ(runCli({"dxf", settingsFile(changes), out}).exitCode, 0);
        return cliFileContent(out);
    };
    const std::string out = (m_dir / "set.dxf").string();
    // An undefined name given to --set is an error with exit code 2, whereas a value outside the
    // range is a warning and the drawing is still made. For the file with a at 5 the warning goes
    // away once --set gives 0.5, which lies inside 0 to 2.
    expectRuns({
        // A parameter named u and a second a are no parameters, and are named as unread.
        {{"check", file}, 0, canonical(inA) + "param=a,0,2/20,1\n", unreadLines("check")},
        {{"dxf", file, out, "--set", "q=1"},
         2,
         "",
         unreadLines("dxf") +
             "zrt-cli dxf: --set: パラメータqは定義されていません（param=qの行がありません）\n"},
        {{"--lang", "en", "dxf", file, out, "--set", "q=1"},
         2,
         "",
         unreadLines("dxf") +
             "zrt-cli dxf: --set: the plot defines no parameter q (no param=q line)\n"},
        {{"check", settingsFile(inA)},
         1,
         canonical(inA),
         "graph 1 X: status 1\n" + fault("a*u", "^ at 1: unknown character")},
        // check writes the value as it stands; the commands that draw it warn of it, unless
        // --set gives another.
        {{"check", beyond}, 0, canonical(inA) + "param=a,0,2/20,5\n", ""},
        {{"dxf", beyond, out},
         0,
         "",
         "zrt-cli dxf: 警告: param=a の値 5 は範囲 0～2 の外にありますが、そのまま描きます\n"},
        {{"--lang", "en", "dxf", beyond, out},
         0,
         "",
         "zrt-cli dxf: warning: param=a's value 5 lies outside its range 0 to 2; drawn all the "
         "same\n"},
        {{"dxf", beyond, out, "--set", "a=0.5"}, 0, "", ""},
    });
    // Comparing whole drawings shows that the value reached the surface: a at 0.25 must draw what
    // 0.25*u draws, and without --set the 1 from the file counts.
    ASSERT_EQ(runCli({"dxf", file, out, "--set", "a=0.25"}).exitCode, 0);
    EXPECT_TRUE(cliFileContent(out) == dxfOf({{7, "x1=0.25*u"}, {8, "y1=v"}, {9, "z1=u*v"}}));
    ASSERT_EQ(runCli({"dxf", file, out}).exitCode, 0);
    EXPECT_TRUE(cliFileContent(out) == dxfOf({{7, "x1=1*u"}, {8, "y1=v"}, {9, "z1=u*v"}}));
    const CliRun outside = runCli({"dxf", file, out, "--set", "a=-3"});
    EXPECT_EQ(outside.exitCode, 0);
    EXPECT_EQ(outside.err,
              unreadLines("dxf") +
                  "zrt-cli dxf: 警告: --set a=-3 は範囲 0～2 の外にありますが、そのまま描きます\n");
    EXPECT_TRUE(cliFileContent(out) == dxfOf({{7, "x1=-3*u"}, {8, "y1=v"}, {9, "z1=u*v"}}));
    // 0.1e1000 is more than a double can hold and becomes infinity. It is taken as a value outside
    // the range, warned of as a=inf.
    EXPECT_EQ(runCli({"--lang", "en", "dxf", file, out, "--set", "a=0.1e1000"}).err,
              unreadLines("dxf") +
                  "zrt-cli dxf: warning: --set a=inf lies outside its range 0 to 2; drawn all the "
                  "same\n");
}

// An example has to be stored exactly as check prints it, byte for byte, so one edited by hand
// into another spelling or line order fails here.
TEST(CliExamples, EveryExampleChecksAndIsWrittenAsSaveAsWould) {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ZRT_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".zrt") continue;
        names.push_back(entry.path().filename().string());
        SCOPED_TRACE(entry.path().string());
        const CliRun run = runCli({"check", entry.path().string()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, cliFileContent(entry.path().string()));
    }
    // The loop above checks what it finds and would pass on an empty folder, so these names must
    // have been among the files found. They are compared without their folder, so an example may
    // move to a subfolder.
    for (const char* name :
         {"torus.zrt", "sphere-auto.zrt", "saddle.zrt", "two-graphs.zrt", "wireframe.zrt",
          "logic.zrt", "swelling-torus.zrt", "travelling-wave.zrt", "five-spheres.zrt",
          "see-through-sheet.zrt"})
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << "no " << name;
}

}  // namespace
