#pragma once
// The operands and switches of one zrt-cli command, declared once: the parser takes them from
// there, and so do the command's usage line and its help. A command declares each of them in
// one line, then calls parse():
//
//     line.operand("FILE", options.settingsPath);
//     line.flag("--wire", options.wireframe);
//     line.number("--threads", "N", options.threads, 1, kMaxPoolThreads);
//     if (const std::optional<int> status = line.parse()) return *status;
//
// Every command takes -h and --help, "--opt value" and "--opt=value", and "--" before operands
// that begin with "-". A value that its reader refuses is a usage error that says what the
// switch takes.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace zrt {

// Exit status of a command line that names no known command, lacks arguments or has a wrong one.
constexpr int kUsageExit = 2;

class CommandLine {
  public:
    // Reads the whole text of a value into its place; false refuses it.
    using Reader = std::function<bool(const std::string& text)>;

    // The line of command NAME given args (those after the command's name).
    CommandLine(const char* name, std::vector<std::string> args);
    // A line that only collects the declarations, for the usage lines of "zrt-cli --help":
    // parse() returns 0 at once.
    explicit CommandLine(const char* name);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An operand that must be given, shown as display in the usage line ("OUT.png").
    void operand(const char* display, std::string& value);
    // An operand that may be left out, read by read, which wants says the text of ("a number");
    // each one after it may be left out too: "[U [V]]".
    void optionalOperand(const char* display, const char* wants, Reader read);

    // A switch without a value, by one name or several ("-v,--verbose").
    void flag(const char* names, bool& on);
    // Two switches without a value of which at most one may be given: "[--fit | --fit-equal]".
    void eitherFlag(const char* first, bool& firstOn, const char* second, bool& secondOn);
    // A switch whose value (shown as valueName, "WxH") read takes; wants says what it takes
    // ("WxH in pixels") in the message that refuses a value.
    void option(const char* name, const char* valueName, const char* wants, Reader read);
    // A switch that may be given many times, each value read by read in the order given; shown
    // as "[--set NAME=VALUE]...".
    void repeatedOption(const char* name, const char* valueName, const char* wants, Reader read);
    // A switch given alone or with a value glued on by "=", which never takes the next word:
    // "--sweep" reads as "--sweep=" bare, "--sweep=a" as "a"; shown as "[--sweep[=NAME]]".
    void flagWithValue(const char* name, const char* valueName, const char* bare,
                       const char* wants, Reader read);
    // A switch whose value is any text but the empty one.
    void text(const char* name, const char* valueName, std::string& value);
    // A switch whose value is a whole number from low to high.
    void number(const char* name, const char* valueName, int& value, int low, int high);

    // Only -h, --help and the switches declared with a value are switches: every other word is
    // an operand, even one that begins with "-" (an expression "-u").
    void takeWordsAsOperands();
    // Prints more than the usage line for -h and --help, on stdout after it.
    void setMoreHelp(std::function<void()> print);

    // The exit status when the command stops here: 0 after its help (or on a line that only
    // collects declarations), kUsageExit after a usage error told on stderr. nullopt: every
    // operand and value was taken and the command runs.
    std::optional<int> parse();

    // The operands and switches as the usage line shows them: "FILE OUT.dxf [--threads N]".
    std::string arguments() const;
    // "usage: zrt-cli NAME ARGUMENTS\n", wrapped below 80 columns.
    std::string usage() const;

  private:
    struct Value {
        std::string display;  // "--size" or "U"
        std::string wants;
        std::string text;
        std::vector<std::string> texts;  // of a repeated switch
        bool repeated = false;
        bool glued = false;  // its value only after "=", never the next word
        Reader read;
        CLI::Option* option = nullptr;
    };
    Value& addValue(const char* display, const char* wants, Reader read);
    std::string positionalName();
    // The words with the declared switches that take a value, and their values, before a "--"
    // and every other word after it.
    std::vector<std::string> switchesBeforeOperands(const std::vector<std::string>& args) const;
    // The usage line's groups: "FILE", "[U [V]]", "[--size WxH]".
    std::vector<std::string> words() const;
    int usageError(const std::string& message) const;

    std::string m_name;
    std::vector<std::string> m_args;
    bool m_describeOnly = false;
    bool m_wordsAsOperands = false;
    std::unique_ptr<CLI::App> m_app;
    std::deque<Value> m_values;  // a deque: CLI11 holds on to each text
    std::vector<std::string> m_operandWords;
    std::vector<std::string> m_optionalOperandWords;
    std::vector<std::string> m_switchWords;
    std::function<void()> m_moreHelp;
};

}  // namespace zrt
