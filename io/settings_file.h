#pragma once
// The settings file: the view box, scale, camera, graphs 1 and 2 and the drawing flags as 27 text
// lines, and after them extension lines for what the plot defines beyond (the parameter t, the
// colour maps and opacities, graphs 3 to 64, the named parameters), written by Save As and read by Open and by the
// command-line open. Numbers are written and read in the C locale whatever the process locale
// is.

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "io/replace_file.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

constexpr const char* kNotZrtFileMessage = "not ZRT file format...";

enum class ReadResult { Read, CannotOpen, NotZrt };

// Why a line after the end mark was not read: the plot is read without it.
enum class UnreadReason {
    UnknownKey,      // it begins with no key the program knows
    BadValue,        // its value does not read as its key's
    RangeNotFinite,  // a colour map's range with an end that is not finite
    MapOfTWithoutT,  // a colour map of t in a plot without a t= line
    GraphWithoutX,   // a line of graph K >= 3, which has no xK= line
    NulByte,         // it holds a NUL byte
    BeyondLastRead,  // it lies past the lines after the end mark that are read
    TooLong,         // it is longer than a settings file's lines; nothing after it is read
};

// What the reasons read as, in English ("its value does not read").
const char* describe(UnreadReason reason);

struct UnreadLine {
    std::size_t line;  // counted from 1, the magic line being line 1
    UnreadReason reason;
    bool operator==(const UnreadLine&) const = default;
};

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
// The same, the lines after the end mark that were not read put into unread, in order (blank
// lines and notes, lines that begin with "#", are none of them); only the first line past the
// last one read is named.
ReadResult readSettingsFile(PlotModel& model, const char* path, Prompts& prompts,
                            SettingsSource source, std::vector<UnreadLine>& unread);

// The same from file, open for reading and left open; past the end mark it reads the extension
// lines up to the end of the file, a bounded number of them.
ReadResult readSettings(std::FILE* file, PlotModel& model, Prompts& prompts);
ReadResult readSettings(std::FILE* file, PlotModel& model, Prompts& prompts,
                        std::vector<UnreadLine>& unread);

// Stores what follows the first "=" of line, without CR and LF, into target; the empty text when
// line has no "=". Cut to capacity - 1 bytes, never inside a UTF-8 sequence.
void readTextValue(const char* line, char* target, std::size_t capacity);

// The settings file named on the command line: the first argument after the program, unless
// there is none or it is a switch (begins with "-"); nullptr when nothing is to be read.
const char* commandLineSettingsPath(int argc, char** argv);

}  // namespace zrt
