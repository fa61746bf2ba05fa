#pragma once
// The switch "--t VALUE" of the commands that draw or evaluate: the value of the parameter t
// instead of the one the settings file gives.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zrt {

struct PlotModel;

// The whole of text as a number as strtod reads it, "nan" and "-inf" included; a value too small
// or too large keeps what strtod makes of it.
bool readNumberText(const std::string& text, double& value);

// A value that --set gives a named parameter.
struct NamedValue {
    char name;
    double value;
};

// Declares --set NAME=VALUE on line, any number of times, read into values in order; NAME is a
// letter that can name a parameter.
void declareSetOption(CommandLine& line, std::vector<NamedValue>& values);

// Gives the named parameters of model the values of --set, the last of one name counting.
// False, told on stderr after "zrt-cli COMMAND: ", when a name is not one the plot defines; a
// value outside its parameter's range is drawn and warned of on stderr. In the language of the
// messages, as the lines below.
bool applySetOption(const char* command, const std::vector<NamedValue>& values, PlotModel& model);

// Warns on stderr of each named parameter of model whose value lies outside its range, those
// that set gives a value of their own (warned of by applySetOption) left out.
void warnNamedOutOfRange(const char* command, const PlotModel& model,
                         const std::vector<NamedValue>& set);

// Tells on stderr that option (--set, --sweep=a) names a parameter the plot does not define.
void tellNoNamedParameter(const char* command, const char* option, char name);

// Declares --t VALUE on line, read into t.
void declareParameterOption(CommandLine& line, std::optional<double>& t);

// Draws model at t when given. False, told on stderr after "zrt-cli COMMAND: ", when t is given
// and the plot defines no parameter t.
bool applyParameterOption(const char* command, const std::optional<double>& t, PlotModel& model);

}  // namespace zrt
