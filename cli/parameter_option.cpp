#include "cli/parameter_option.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "expr/expr_program.h"
#include "plot/plot_model.h"

namespace zrt {

bool readNumberText(const std::string& text, double& value) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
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
                            if (text.size() < 3 || !ExprVariables::canName(text[0]) ||
                                text[1] != '=' || !readNumberText(text.substr(2), value))
                                return false;
                            values.push_back({text[0], value});
                            return true;
                        });
}

bool applySetOption(const char* command, const std::vector<NamedValue>& values, PlotModel& model) {
    for (const NamedValue& given : values) {
        NamedParameter* named = findNamed(model, given.name);
        if (!named) {
            std::fprintf(stderr,
                         "zrt-cli %s: --set: the plot defines no parameter %c (no param=%c line)\n",
                         command, given.name, given.name);
            return false;
        }
        PlotParameter& r = named->range;
        r.value = given.value;
        if (r.value >= std::min(r.from, r.to) && r.value <= std::max(r.from, r.to)) continue;
        std::fprintf(stderr,
                     "zrt-cli %s: warning: --set %c=%.17g lies outside its range %.17g to %.17g; "
                     "drawn all the same\n",
                     command, given.name, r.value, r.from, r.to);
    }
    return true;
}

bool applyParameterOption(const char* command, const std::optional<double>& t, PlotModel& model) {
    if (!t) return true;
    if (!model.t.defined) {
        std::fprintf(stderr, "zrt-cli %s: --t: the plot defines no parameter t (no t= line)\n",
                     command);
        return false;
    }
    model.t.value = *t;
    return true;
}

}  // namespace zrt
