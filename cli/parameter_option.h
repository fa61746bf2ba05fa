#pragma once
// The switch "--t VALUE" of the commands that draw or evaluate: the value of the parameter t
// instead of the one the settings file gives.

#include <optional>
#include <string>

#include "cli/command_line.h"

namespace zrt {

struct PlotModel;

// The whole of text as a number as strtod reads it, "nan" and "-inf" included; a value too small
// or too large keeps what strtod makes of it.
bool readNumberText(const std::string& text, double& value);

// Declares --t VALUE on line, read into t.
void declareParameterOption(CommandLine& line, std::optional<double>& t);

// Draws model at t when given. False, told on stderr after "zrt-cli COMMAND: ", when t is given
// and the plot defines no parameter t.
bool applyParameterOption(const char* command, const std::optional<double>& t, PlotModel& model);

}  // namespace zrt
