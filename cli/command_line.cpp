/*
 * Turns one command's declarations into both a CLI11 parser and the words of its usage line. Each
 * declaration registers an option with CLI11 and appends its display form to a word list, so the
 * two cannot drift apart. Operands and plain flags are written by CLI11 straight into the caller's
 * variables; a switch with a value, or an optional operand, first lands as text in a Value, and
 * its reader converts it after CLI11 is done. Declarations therefore come before parse(), and the
 * bound variables must live until it returns.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace zrt {

namespace {

constexpr std::size_t kUsageWidth = 80;

bool isHelpSwitch(const std::string& arg) {
    return arg == "-h" || arg == "--help";
}

// The whole of text as a whole number from low to high.
bool readWholeNumber(const std::string& text, int low, int high, int& value) {
    // from_chars accepts no leading space or "+", and reports empty or overflowing text as an
    // error. "12px" stops at "p", short of end, and is refused too. value keeps its old content on
    // each refusal.
    const char* end = text.data() + text.size();
    int number = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || number < low || number > high) return false;
    value = number;
    return true;
}

}  // namespace

// allow_extras makes CLI11 keep unknown words instead of throwing, so that parse() can name them
// itself. The defaults have to be set before the first declaration, because an option copies them
// when it is added.
CommandLine::CommandLine(const char* name, std::vector<std::string> args)
    : m_name(name), m_args(std::move(args)), m_app(std::make_unique<CLI::App>()) {
    m_app->set_help_flag("-h,--help");
    m_app->allow_extras();
    // As with most tools, a switch given twice takes its last value.
    m_app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CommandLine::CommandLine(const char* name) : CommandLine(name, {}) {
    m_describeOnly = true;
}

CommandLine::~CommandLine() = default;

// Counts the operands declared so far, giving "operand0", "operand1" and so on. The callers must
// ask for the name before they append their own display word.
std::string CommandLine::positionalName() {
    // CLI11 splits names at commas, so "OUT.{stl,obj,ply}" is shown but not used as one.
    return "operand" + std::to_string(m_operandWords.size() + m_optionalOperandWords.size());
}

CommandLine::Value& CommandLine::addValue(const char* display, const char* wants, Reader read) {
    Value& value = m_values.emplace_back();
    value.display = display;
    value.wants = wants;
    value.read = std::move(read);
    return value;
}

void CommandLine::operand(const char* display, std::string& value) {
    m_app->add_option(positionalName(), value)->required();
    m_operandWords.emplace_back(display);
}

void CommandLine::optionalOperand(const char* display, const char* wants, Reader read) {
    Value& value = addValue(display, wants, std::move(read));
    value.option = m_app->add_option(positionalName(), value.text);
    m_optionalOperandWords.emplace_back(display);
}

void CommandLine::flag(const char* names, bool& on) {
    m_app->add_flag(names, on);
    // The long name first, as the completion reads the usage line: "[--verbose | -v]".
    std::vector<std::string> split;
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) split.push_back(name);
    std::sort(split.begin(), split.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string shown;
    for (const std::string& name : split) shown += (shown.empty() ? "" : " | ") + name;
    m_switchWords.push_back("[" + shown + "]");
}

void CommandLine::eitherFlag(const char* first, bool& firstOn, const char* second, bool& secondOn) {
    CLI::Option* one = m_app->add_flag(first, firstOn);
    // Giving both makes CLI11 throw, which parse() reports through its general ParseError handler.
    one->excludes(m_app->add_flag(second, secondOn));
    m_switchWords.push_back(std::string("[") + first + " | " + second + "]");
}

void CommandLine::option(const char* name, const char* valueName, const char* wants, Reader read) {
    Value& value = addValue(name, wants, std::move(read));
    value.option = m_app->add_option(name, value.text);
    m_switchWords.push_back(std::string("[") + name + " " + valueName + "]");
}

void CommandLine::repeatedOption(const char* name, const char* valueName, const char* wants,
                                 Reader read) {
    Value& value = addValue(name, wants, std::move(read));
    value.repeated = true;
    // A vector option would otherwise go on taking the words that follow; expected(1) leaves them
    // to the operands. TakeAll overrides the constructor's TakeLast, so that each occurrence adds
    // to texts.
    value.option = m_app->add_option(name, value.texts)
                       ->expected(1)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    m_switchWords.push_back(std::string("[") + name + " " + valueName + "]...");
}

void CommandLine::flagWithValue(const char* name, const char* valueName, const char* bare,
                                const char* wants, Reader read) {
    Value& value = addValue(name, wants, std::move(read));
    value.glued = true;
    // CLI11 gives a flag alone the value in braces after its name.
    value.option = m_app->add_flag(std::string(name) + "{" + bare + "}", value.text);
    m_switchWords.push_back(std::string("[") + name + "[=" + valueName + "]]");
}

void CommandLine::text(const char* name, const char* valueName, std::string& value) {
    option(name, valueName, "a name", [&value](const std::string& text) {
        value = text;
        return !text.empty();
    });
}

void CommandLine::number(const char* name, const char* valueName, int& value, int low, int high) {
    // A local string is enough here, since addValue copies it into the Value.
    const std::string wants = std::to_string(low) + " to " + std::to_string(high);
    option(name, valueName, wants.c_str(), [&value, low, high](const std::string& text) {
        return readWholeNumber(text, low, high, value);
    });
}

void CommandLine::takeWordsAsOperands() {
    m_wordsAsOperands = true;
}

// Regroups the words so that CLI11 cannot mistake an operand for a switch. With "--t" declared to
// take a value, "-u 2 --t 3" becomes "--t 3 -- -u 2"; operands keep their order among themselves.
std::vector<std::string> CommandLine::switchesBeforeOperands(
    const std::vector<std::string>& args) const {
    std::vector<std::string> switches;
    std::vector<std::string> operands;
    const auto isSwitch = [this](const std::string& word, bool& valueFollows) {
        for (const Value& value : m_values) {
            // Optional operands share m_values, and a display name such as "U" must not match a
            // word of the same spelling.
            if (value.display.rfind("--", 0) != 0) continue;
            valueFollows = word == value.display && !value.glued;
            if (valueFollows || word.rfind(value.display + "=", 0) == 0) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool valueFollows = false;
        // The mark itself is dropped, as one is put back in front of all the operands below.
        if (args[i] == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        if (!isSwitch(args[i], valueFollows)) {
            operands.push_back(args[i]);
            continue;
        }
        switches.push_back(args[i]);
        // A switch that lacks its value is left last for the parser to refuse.
        if ((valueFollows && i + 1 == args.size()) || args[i].back() == '=') return switches;
        // The check above has ruled out the last word, so the index stays in range. The value is
        // taken whatever it looks like, so "--t -1" keeps its minus.
        if (valueFollows) switches.push_back(args[++i]);
    }
    switches.emplace_back("--");
    switches.insert(switches.end(), operands.begin(), operands.end());
    return switches;
}

void CommandLine::setMoreHelp(std::function<void()> print) {
    m_moreHelp = std::move(print);
}

// message brings its own line end, or is empty to show the usage alone.
int CommandLine::usageError(const std::string& message) const {
    std::fprintf(stderr, "%s%s", message.c_str(), usage().c_str());
    return kUsageExit;
}

std::optional<int> CommandLine::parse() {
    if (m_describeOnly) return 0;
    std::vector<std::string> args = m_args;
    if (m_wordsAsOperands) {
        // Help is looked for before the regrouping, which would move "-h" behind "--" and make it
        // an operand. After a "--" of the user's own it stays an operand.
        const auto optionsEnd = std::find(args.begin(), args.end(), "--");
        if (std::any_of(args.begin(), optionsEnd, isHelpSwitch))
            args = {"--help"};
        else
            args = switchesBeforeOperands(args);
    }
    // CLI11 takes the words from the back.
    std::reverse(args.begin(), args.end());
    const std::string prefix = "zrt-cli " + m_name + ": ";
    // The handlers only note the fault, because a word left over is checked afterwards and takes
    // precedence.
    std::string fault;
    bool operandMissing = false;
    try {
        m_app->parse(args);
    } catch (const CLI::CallForHelp&) {
        std::fputs(usage().c_str(), stdout);
        if (m_moreHelp) m_moreHelp();
        return 0;
    } catch (const CLI::RequiredError&) {
        // A missing operand shows the usage alone, unless a word was not taken.
        operandMissing = true;
    } catch (const CLI::ArgumentMismatch& error) {
        // A switch without its value, last or as "--size=": CLI11 names it first.
        const std::string what = error.what();
        fault = prefix + what + "\n";
        // The colon keeps "--t" from matching a message about "--threads:". For "--size" the text
        // becomes "--size wants " and its wants.
        for (const Value& value : m_values)
            if (what.rfind(value.display + ":", 0) == 0)
                fault = prefix + value.display + " wants " + value.wants + "\n";
    } catch (const CLI::ParseError& error) {
        // ParseError is the base of the types caught above, so this handler has to stay last.
        fault = prefix + error.what() + "\n";
    }
    // CLI11 keeps the "--" that ends the switches among the words it did not take.
    std::vector<std::string> surplus = m_app->remaining();
    const auto mark = std::find(surplus.begin(), surplus.end(), "--");
    if (mark != surplus.end()) surplus.erase(mark);
    // Replaces an earlier fault: a misspelt switch is named rather than the operand or value found
    // missing along with it.
    if (!surplus.empty()) fault = prefix + "unexpected argument \"" + surplus[0] + "\"\n";
    if (!fault.empty() || operandMissing) return usageError(fault);
    // Values that were not given are skipped, so the caller's defaults stand. Readers run in order
    // of declaration, and those before a refusal have already stored their results.
    for (Value& value : m_values) {
        if (value.option->count() == 0) continue;
        for (const std::string& text : value.repeated ? value.texts : std::vector{value.text}) {
            if (value.read(text)) continue;
            return usageError(prefix + value.display + " wants " + value.wants + ", not \"" +
                              text + "\"\n");
        }
    }
    return std::nullopt;
}

std::vector<std::string> CommandLine::words() const {
    std::vector<std::string> words = m_operandWords;
    if (!m_optionalOperandWords.empty()) {
        std::string nested;
        // Built from the last operand inwards to the first: for U and V, "[V]" and then "[U [V]]".
        for (auto word = m_optionalOperandWords.rbegin(); word != m_optionalOperandWords.rend();
             ++word)
            nested = "[" + *word + (nested.empty() ? "" : " " + nested) + "]";
        words.push_back(nested);
    }
    words.insert(words.end(), m_switchWords.begin(), m_switchWords.end());
    return words;
}

std::string CommandLine::arguments() const {
    std::string line;
    for (const std::string& word : words()) line += (line.empty() ? "" : " ") + word;
    return line;
}

std::string CommandLine::usage() const {
    const std::string head = "usage: zrt-cli " + m_name;
    std::string text = head;
    std::size_t lineLength = head.size();
    for (const std::string& word : words()) {
        // The first test keeps a word too long for any line from leaving an empty line before it.
        // At length 60 a word of 19 characters fills column 80 and stays; one of 20 moves to the
        // next line, indented under the first word.
        if (lineLength > head.size() && lineLength + 1 + word.size() > kUsageWidth) {
            text += "\n" + std::string(head.size(), ' ');
            lineLength = head.size();
        }
        text += " " + word;
        lineLength += 1 + word.size();
    }
    return text + "\n";
}

}  // namespace zrt
