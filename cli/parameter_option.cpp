#include "cli/parameter_option.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
