#pragma once
// The settings file: the view box, scale, camera, both graphs and the drawing flags as 27 text
// lines, and after them extension lines for what the plot defines beyond (the parameter t, the
// named parameters, the colour maps), written by Save As and read by Open and by the
// command-line open. Numbers are written and read in the C locale whatever the process locale
// is.

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>

#include "io/replace_file.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

constexpr const char* kNotZrtFileMessage = "not ZRT file format...";

enum class ReadResult { Read, CannotOpen, NotZrt };

// The longest line, LF not counted, that a settings file may have; a longer one makes it not a
// settings file.
constexpr std::size_t kSettingsLineLimit = std::size_t{1} << 20;

// Writes the 27 lines of the model and its extension lines with LF line ends; true when the
// stream took every byte.
bool writeSettings(std::ostream& out, const PlotModel& model);

// Writes the settings file at path through a temporary file beside it, which replaces the
// target only when complete; on failure shows "File Cannot be opened!" and leaves the target.
bool saveSettingsFile(const std::string& path, const PlotModel& model, Prompts& prompts);

// Which files a read takes. The window reads regular files only, so that a pipe without a
// writer, a device or a folder is refused at once instead of holding it; zrt-cli reads whatever
// it is given, as a filter does.
enum class SettingsSource { RegularFile, AnyFile };

// Reads the settings file at path into the model line by line; shows the failure messages
// itself and leaves the model unchanged when the file cannot be read (or is not of source) or
// is not a settings file.
ReadResult readSettingsFile(PlotModel& model, const char* path, Prompts& prompts,
                            SettingsSource source = SettingsSource::RegularFile);

// The same from file, open for reading and left open; past the end mark it reads the extension
// lines up to the end of the file, a bounded number of them.
ReadResult readSettings(std::FILE* file, PlotModel& model, Prompts& prompts);

// Stores what follows the first "=" of line, without CR and LF, into target; the empty text when
// line has no "=". Cut to capacity - 1 bytes, never inside a UTF-8 sequence.
void readTextValue(const char* line, char* target, std::size_t capacity);

// The settings file named on the command line: the first argument after the program, unless
// there is none or it is a switch (begins with "-"); nullptr when nothing is to be read.
const char* commandLineSettingsPath(int argc, char** argv);

}  // namespace zrt
