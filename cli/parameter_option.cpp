/*
 * Reads --t and --set from the command line and later puts their values into a PlotModel. This
 * takes two stages, because the parameters a plot defines are known only once its settings file is
 * read: the declare functions test the form of the text and store the values, and the apply
 * functions match them to the plot. Range warnings are split between applySetOption and
 * warnNamedOutOfRange, so that a value from --set is not warned of again.
 */
#include "cli/parameter_option.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/cli_language.h"
#include "expr/expr_program.h"
#include "plot/plot_model.h"

namespace zrt {

bool readNumberText(const std::string& text, double& value) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, as strtod stops at its end just as it does after a whole
    // number. value is left alone on failure.
    if (text.empty() || *end != '\0') return false;
    value = number;
    return true;
}

void declareParameterOption(CommandLine& line, std::optional<double>& t) {
    line.option("--t", "VALUE", "a finite number", [&t](const std::string& text) {
        double value = 0;
        // "nan", "inf" or a number beyond a double's range would draw nothing.
        if (!readNumberText(text, value) || !std::isfinite(value)) return false;
        t = value;
        return true;
    });
}

void declareSetOption(CommandLine& line, std::vector<NamedValue>& values) {
    line.repeatedOption("--set", "NAME=VALUE", "a parameter's letter, \"=\" and a number",
                        [&values](const std::string& text) {
                            double value = 0;
                            // The size is tested first, so that both characters and the substring
                            // exist. "a=2" is the shortest text that passes; "a=" is too short,
                            // and "ab=2" has no "=" in second place.
                            if (text.size() < 3 || !ExprVariables::canName(text[0]) ||
                                text[1] != '=' || !readNumberText(text.substr(2), value))
                                return false;
                            // Repeats are kept in the order given, which is what lets the last one
                            // count when they are applied.
                            values.push_back({text[0], value});
                            return true;
                        });
}

void tellNoNamedParameter(const char* command, const char* option, char name) {
    std::fprintf(
        stderr,
        inCliLanguage(
            "zrt-cli %s: %s: パラメータ%cは定義されていません（param=%cの行がありません）\n",
            "zrt-cli %s: %s: the plot defines no parameter %c (no param=%c line)\n"),
        command, option, name, name);
}

namespace {

// value in the fewest digits that read back as it.
std::string shortest(double value) {
    // Room enough for the longest shortest form of a double, 24 characters. to_chars writes no
    // terminating zero, so the string is built up to the end it returns.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// from may be greater than to, so the ends are put in order first: 3 lies inside a range from 5 to
// 1. Both ends count as inside.
bool inRange(const PlotParameter& range) {
    return range.value >= std::min(range.from, range.to) &&
           range.value <= std::max(range.from, range.to);
}

// Warns that the value which what names ("--set a=2") lies outside range.
void warnOutside(const char* command, const std::string& what, const PlotParameter& range) {
    std::fprintf(
        stderr,
        inCliLanguage("zrt-cli %s: 警告: %s は範囲 %s～%s の外にありますが、そのまま描きます\n",
                      "zrt-cli %s: warning: %s lies outside its range %s to %s; drawn all "
                      "the same\n"),
        command, what.c_str(), shortest(range.from).c_str(), shortest(range.to).c_str());
}

}  // namespace

bool applySetOption(const char* command, const std::vector<NamedValue>& values, PlotModel& model) {
    for (const NamedValue& given : values) {
        NamedParameter* named = findNamed(model, given.name);
        // Values before the unknown name are already in the model by then, so a caller must give
        // the model up on false, as runFileCommand does.
        if (!named) {
            tellNoNamedParameter(command, "--set", given.name);
            return false;
        }
        PlotParameter& r = named->range;
        // Stored before the test, because inRange reads the value out of the range itself. With
        // "a=1" and then "a=2" the model ends at 2, and each is tested as it is stored.
        r.value = given.value;
        if (!inRange(r))
            warnOutside(command, "--set " + std::string(1, given.name) + "=" + shortest(r.value),
                        r);
    }
    return true;
}

void warnNamedOutOfRange(const char* command, const PlotModel& model,
                         const std::vector<NamedValue>& set) {
    for (const NamedParameter& named : model.named) {
        // Looks for the name only, so a parameter that --set names is skipped whatever value it
        // was given.
        const bool given = std::any_of(set.begin(), set.end(), [&named](const NamedValue& value) {
            return value.name == named.name;
        });
        if (given || inRange(named.range)) continue;
        warnOutside(command,
                    "param=" + std::string(1, named.name) + inCliLanguage(" の値 ", "'s value ") +
                        shortest(named.range.value),
                    named.range);
    }
}

bool applyParameterOption(const char* command, const std::optional<double>& t, PlotModel& model) {
    // Without --t the file's value stands, and a plot that defines no t is no error.
    if (!t) return true;
    // Refused rather than ignored, so that the user does not take an unchanged picture for one
    // drawn at the given t.
    if (!model.t.defined) {
        std::fprintf(stderr, "zrt-cli %s: --t: the plot defines no parameter t (no t= line)\n",
                     command);
        return false;
    }
    model.t.value = *t;
    return true;
}

}  // namespace zrt
