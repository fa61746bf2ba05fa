#include "io/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "io/c_locale.h"
#include "io/replace_file.h"
#include "io/scan_number.h"
#include "plot/plot_model.h"

namespace zrt {

namespace {

// What a line of the settings file holds. A line of numbers is its key followed by the numbers
// in the layout of its kind.
enum class LineKind {
    Magic,
    Range,
    Scale,
    Camera,
    Text,
    Parameter,
    Flag,
    EndMark,
    TRange,
    TValue,
    ColourMap,
    Opacity,
    NamedParameter,
    ImplicitText,
    ImplicitBox,
    ImplicitCells,
};

enum Axis { kAxisX, kAxisY, kAxisZ };
enum Parameter { kParameterU, kParameterV };
enum FlagField { kFlagShow, kFlagWireframe, kFlagAutoColor };

// One line: its kind, the key it begins with, and where its value lives in the model: the
// graph of a text, parameter or automatic-colour line and, within it or the model, the axis,
// text part, parameter or flag.
struct SettingsLine {
    LineKind kind;
    const char* key;
    int graph = 0;
    int field = 0;
};

constexpr SettingsLine kLines[] = {
    {LineKind::Magic, "ZRT_DOC-version"},
    {LineKind::Range, "xrange:", 0, kAxisX},
    {LineKind::Range, "yrange:", 0, kAxisY},
    {LineKind::Range, "zrange:", 0, kAxisZ},
    {LineKind::Scale, "scale:"},
    {LineKind::Camera, "camera:"},
    {LineKind::Text, "x1=", 0, kPartX},
    {LineKind::Text, "y1=", 0, kPartY},
    {LineKind::Text, "z1=", 0, kPartZ},
    {LineKind::Parameter, "u=", 0, kParameterU},
    {LineKind::Parameter, "v=", 0, kParameterV},
    {LineKind::Text, "red=", 0, kPartRed},
    {LineKind::Text, "green=", 0, kPartGreen},
    {LineKind::Text, "blue=", 0, kPartBlue},
    {LineKind::Text, "x2=", 1, kPartX},
    {LineKind::Text, "y2=", 1, kPartY},
    {LineKind::Text, "z2=", 1, kPartZ},
    {LineKind::Parameter, "u=", 1, kParameterU},
    {LineKind::Parameter, "v=", 1, kParameterV},
    {LineKind::Text, "red=", 1, kPartRed},
    {LineKind::Text, "green=", 1, kPartGreen},
    {LineKind::Text, "blue=", 1, kPartBlue},
    {LineKind::Flag, "draw=", 1, kFlagShow},
    {LineKind::Flag, "wire=", 0, kFlagWireframe},
    {LineKind::Flag, "autocolor1=", 0, kFlagAutoColor},
    {LineKind::Flag, "autocolor2=", 1, kFlagAutoColor},
    {LineKind::EndMark, "EOF......"},
};
static_assert(std::size(kLines) == 27);
static_assert(kLines[0].kind == LineKind::Magic);
static_assert(kLines[std::size(kLines) - 1].kind == LineKind::EndMark);

// The end mark is never read.
constexpr std::size_t kReadLines = std::size(kLines) - 1;

// The lines after the end mark: each optional, in any order, written only for what the plot
// defines: t's lines, then each graph's lines, graph by graph, then the named parameters. A line
// that matches no row, or does not match its row's layout, is left alone.
constexpr SettingsLine kParameterLines[] = {
    {LineKind::TRange, "t="},
    {LineKind::TValue, "tvalue="},
};
constexpr SettingsLine kNamedLine = {LineKind::NamedParameter, "param="};

// A line of graph K after the end mark, its key the stem followed by K and "=" ("x3=",
// "opacity1="). Graphs 1 and 2 keep their texts, ranges and flags among the 27 lines, so that
// only the lines that are new to every graph start at graph 1.
struct GraphLine {
    LineKind kind;
    const char* stem;
    int field = 0;
    std::size_t firstGraph = 3;
};

// In the order written; a graph K >= 3 is there when its x line or its implicit line is.
constexpr GraphLine kGraphLines[] = {
    {LineKind::Text, "x", kPartX},
    {LineKind::Text, "y", kPartY},
    {LineKind::Text, "z", kPartZ},
    {LineKind::Parameter, "u", kParameterU},
    {LineKind::Parameter, "v", kParameterV},
    {LineKind::ImplicitText, "implicit", kPartImplicit, 1},
    {LineKind::ImplicitBox, "box", 0, 1},
    {LineKind::ImplicitCells, "cells", 0, 1},
    {LineKind::Text, "red", kPartRed},
    {LineKind::Text, "green", kPartGreen},
    {LineKind::Text, "blue", kPartBlue},
    {LineKind::Flag, "autocolor", kFlagAutoColor},
    {LineKind::Flag, "show", kFlagShow},
    {LineKind::ColourMap, "colormap", 0, 1},
    {LineKind::Opacity, "opacity", 0, 1},
};
constexpr const GraphLine& kGraphThereLine = kGraphLines[0];

// Lines after the end mark that a reader looks at; a file may hold anything there, also
// without end.
constexpr std::size_t kExtensionLinesRead = 1024;

// Bytes of one line that the reader keeps; the rest of a longer line is skipped.
constexpr std::size_t kSettingsLineKeep = 65536;
static_assert(kSettingsLineKeep <= kSettingsLineLimit);

// The version this program writes after the magic line's key.
constexpr const char* kWrittenVersion = " 1.0";
constexpr const char* kVersionFormat = "%lg";
constexpr const char* kFlagFormat = "%ld";
// What follows a named parameter's name: its range as the u line's, and its value.
constexpr const char* kNamedParameterFormat = ",%lg,%lg/%lg,%lg";
// What follows a colour map's name and quantity when it spans a range of its own.
constexpr const char* kColourRangeFormat = ",%lg,%lg";
// An implicit graph's box: x, y and z, each as from~to.
constexpr const char* kImplicitBoxFormat = "%lg~%lg,%lg~%lg,%lg~%lg";

// How the numbers of a line follow its key, and what they read as when the line does not match.
struct NumberLayout {
    const char* format;
    int count;
    std::array<double, 3> fallback;
};

constexpr NumberLayout numberLayout(LineKind kind) {
    switch (kind) {
        case LineKind::Range: return {"%lg~%lg", 2, {-1, 1, 0}};
        case LineKind::Scale: return {"%lg", 1, {1, 0, 0}};
        case LineKind::Camera: return {"(%lg,%lg,%lg)", 3, {4, 2, 4}};
        case LineKind::Parameter: return {"%lg,%lg/%lg", 3, {0, 1, 10}};
        case LineKind::TRange: return {"%lg,%lg/%lg", 3, {}};
        case LineKind::TValue: return {"%lg", 1, {}};
        case LineKind::Opacity: return {"%lg", 1, {}};
        case LineKind::ImplicitCells: return {"%lg", 1, {}};
        default: return {"", 0, {}};
    }
}

std::string pattern(const SettingsLine& line, const char* format) {
    return std::string(line.key) + format;
}

// The numbers of graph's u or v line: from, to and divisions.
template <typename G>
auto parameterNumbers(G& graph, int parameter) {
    using Number = std::conditional_t<std::is_const_v<G>, const double, double>;
    if (parameter == kParameterU)
        return std::array<Number*, 3>{&graph.uMin, &graph.uMax, &graph.uDivisions};
    return std::array<Number*, 3>{&graph.vMin, &graph.vMax, &graph.vDivisions};
}

template <typename G>
auto& graphFlag(G& graph, int field) {
    return field == kFlagShow ? graph.show : graph.autoColor;
}

// The numbers of a line in the order it holds them; the writer reads them from a const model.
template <typename Model>
auto numbersOf(Model& model, const SettingsLine& line) {
    using Number = std::conditional_t<std::is_const_v<Model>, const double, double>;
    std::array<Number*, 3> numbers{};
    auto& box = model.box;
    auto& graph = model.graphs[line.graph];
    switch (line.kind) {
        case LineKind::Range:
            if (line.field == kAxisX) numbers = {&box.xMin, &box.xMax};
            if (line.field == kAxisY) numbers = {&box.yMin, &box.yMax};
            if (line.field == kAxisZ) numbers = {&box.zMin, &box.zMax};
            break;
        case LineKind::Scale: numbers = {&model.camera.scale}; break;
        case LineKind::Camera:
            numbers = {&model.camera.eye[0], &model.camera.eye[1], &model.camera.eye[2]};
            break;
        case LineKind::Parameter: numbers = parameterNumbers(graph, line.field); break;
        case LineKind::TRange: numbers = {&model.t.from, &model.t.to, &model.t.steps}; break;
        case LineKind::TValue: numbers = {&model.t.value}; break;
        default: break;
    }
    return numbers;
}

template <typename Model>
auto& flagOf(Model& model, const SettingsLine& line) {
    if (line.field == kFlagWireframe) return model.wireframe;
    return graphFlag(model.graphs[line.graph], line.field);
}

template <typename Model>
auto* textOf(Model& model, const SettingsLine& line) {
    return model.graphs[line.graph].text(line.field);
}

void appendNumbers(std::string& out, const PlotModel& model, const SettingsLine& line) {
    const NumberLayout layout = numberLayout(line.kind);
    const auto numbers = numbersOf(model, line);
    std::array<double, 3> values{};
    for (int i = 0; i < layout.count; ++i) values[i] = *numbers[i];
    // The key and three "%lg" numbers of at most 13 characters each fit with room to spare.
    char buffer[128];
    // A format that takes fewer numbers than given leaves the rest unread.
    std::snprintf(buffer, sizeof buffer, pattern(line, layout.format).c_str(), values[0], values[1],
                  values[2]);
    out += buffer;
}

void appendColourMap(std::string& out, const ColourMap& map) {
    out += colourMapText(map.name);
    out += ',';
    out += colourQuantityLetter(map.quantity);
    if (!map.ranged) return;
    if (!map.fromName && !map.toName) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, kColourRangeFormat, map.from, map.to);
        out += buffer;
        return;
    }
    // An end that names a parameter is its letter.
    for (const auto& [name, value] : {std::pair{map.fromName, map.from}, {map.toName, map.to}}) {
        char buffer[32];
        if (name)
            std::snprintf(buffer, sizeof buffer, ",%c", name);
        else
            std::snprintf(buffer, sizeof buffer, ",%lg", value);
        out += buffer;
    }
}

// One line for each named parameter, in the model's order.
void appendNamedParameters(std::string& out, const PlotModel& model, const SettingsLine& line) {
    for (const NamedParameter& p : model.named) {
        const PlotParameter& r = p.range;
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, kNamedParameterFormat, r.from, r.to, r.steps, r.value);
        out += line.key;
        out += p.name;
        out += buffer;
        out += '\n';
    }
}

void appendLine(std::string& out, const PlotModel& model, const SettingsLine& line) {
    switch (line.kind) {
        case LineKind::Magic:
            out += line.key;
            out += kWrittenVersion;
            break;
        case LineKind::Text: {
            const char* text = textOf(model, line);
            out += line.key;
            out.append(text, strnlen(text, Graph::textCapacity(line.field)));
            break;
        }
        case LineKind::Flag: {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, pattern(line, kFlagFormat).c_str(),
                          static_cast<long>(flagOf(model, line)));
            out += buffer;
            break;
        }
        case LineKind::EndMark: out += line.key; break;
        default: appendNumbers(out, model, line); break;
    }
    out += '\n';
}

// The key of graph number's line of row: "x3=".
std::string graphKey(const GraphLine& row, std::size_t number) {
    return row.stem + std::to_string(number) + "=";
}

// Whether graph's X, Y, Z and u, v lines hold nothing but what a graph starts with.
bool isBareSurface(const Graph& graph) {
    const Graph fresh;
    return graph.xText[0] == '\0' && graph.yText[0] == '\0' && graph.zText[0] == '\0' &&
           graph.uMin == fresh.uMin && graph.uMax == fresh.uMax &&
           graph.uDivisions == fresh.uDivisions && graph.vMin == fresh.vMin &&
           graph.vMax == fresh.vMax && graph.vDivisions == fresh.vDivisions;
}

// Whether graph number has a line of row and holds what it stores: a graph K >= 3 has all its
// lines but the map and the opacity always, any graph those when it is so coloured or
// see-through.
bool isWritten(const GraphLine& row, const Graph& graph, std::size_t number) {
    if (number < row.firstGraph) return false;
    switch (row.kind) {
        case LineKind::ColourMap: return graph.colourMap.isSet();
        case LineKind::Opacity: return graph.opacity != 1;
        case LineKind::ImplicitText: return graph.implicit;
        case LineKind::ImplicitBox: return graph.implicit && graph.implicitBox.has_value();
        case LineKind::ImplicitCells: return graph.implicit && graph.implicitCells.has_value();
        // An implicit graph K >= 3 made by its implicit line alone has no surface of its own
        // to keep.
        case LineKind::Text:
        case LineKind::Parameter:
            return (row.kind == LineKind::Text && row.field > kPartZ) || !graph.implicit ||
                   !isBareSurface(graph);
        default: return true;
    }
}

void appendGraphLine(std::string& out, const Graph& graph, const GraphLine& row,
                     std::size_t number) {
    out += graphKey(row, number);
    char buffer[128];
    switch (row.kind) {
        case LineKind::Text:
        case LineKind::ImplicitText: {
            const char* text = graph.text(row.field);
            out.append(text, strnlen(text, Graph::textCapacity(row.field)));
            break;
        }
        case LineKind::ImplicitBox: {
            const ImplicitBox& box = *graph.implicitBox;
            std::snprintf(buffer, sizeof buffer, kImplicitBoxFormat, box.min[0], box.max[0],
                          box.min[1], box.max[1], box.min[2], box.max[2]);
            out += buffer;
            break;
        }
        case LineKind::ImplicitCells:
            std::snprintf(buffer, sizeof buffer, numberLayout(row.kind).format,
                          *graph.implicitCells);
            out += buffer;
            break;
        case LineKind::Parameter: {
            const auto numbers = parameterNumbers(graph, row.field);
            std::snprintf(buffer, sizeof buffer, numberLayout(row.kind).format, *numbers[0],
                          *numbers[1], *numbers[2]);
            out += buffer;
            break;
        }
        case LineKind::Flag:
            std::snprintf(buffer, sizeof buffer, kFlagFormat,
                          static_cast<long>(graphFlag(graph, row.field)));
            out += buffer;
            break;
        case LineKind::ColourMap: appendColourMap(out, graph.colourMap); break;
        default:
            std::snprintf(buffer, sizeof buffer, numberLayout(row.kind).format, graph.opacity);
            out += buffer;
            break;
    }
    out += '\n';
}

std::string settingsText(const PlotModel& model) {
    ScopedCLocale inC;
    std::string out;
    for (const SettingsLine& line : kLines) appendLine(out, model, line);
    if (model.t.defined)
        for (const SettingsLine& line : kParameterLines) appendLine(out, model, line);
    for (std::size_t g = 0; g < model.graphs.size(); ++g)
        for (const GraphLine& row : kGraphLines)
            if (isWritten(row, model.graphs[g], g + 1))
                appendGraphLine(out, model.graphs[g], row, g + 1);
    appendNamedParameters(out, model, kNamedLine);
    return out;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Opens path for reading when it is a regular file, without waiting on anything else: the look
// comes first, as even opening a pipe or a device may wait or do something, and the open file
// is looked at again, as the name may have changed in between.
std::FILE* openRegularFile(const char* path) {
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

enum class LineRead { Line, End, TooLong };

// One line without its LF, or End at the end of the file. A line longer than the reader keeps is
// cut there and its rest skipped; one longer than any settings file has is TooLong, so that a
// stream that never sends a line end is not read for ever.
LineRead readLine(std::FILE* file, std::string& line) {
    line.clear();
    std::size_t length = 0;
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') return LineRead::Line;
        if (++length > kSettingsLineLimit) return LineRead::TooLong;
        if (line.size() < kSettingsLineKeep) line.push_back(static_cast<char>(c));
    }
    return length > 0 ? LineRead::Line : LineRead::End;
}

using ReadLines = std::array<std::string, kReadLines>;

// The lines of the file before the end mark into lines, and how many the file has of them into
// count; a line missing at the end of the file stays empty. CannotOpen when the file cannot be
// read, NotZrt at a line too long for a settings file.
ReadResult readFileLines(std::FILE* file, ReadLines& lines, std::size_t& count) {
    count = 0;
    while (count < lines.size()) {
        const LineRead read = readLine(file, lines[count]);
        if (read == LineRead::TooLong) return ReadResult::NotZrt;
        if (read == LineRead::End) break;
        ++count;
    }
    return std::ferror(file) != 0 ? ReadResult::CannotOpen : ReadResult::Read;
}

// How many numbers text yields read against a pattern of literal characters and "%lg" numbers, as
// sscanf reads it: each literal matches one character, each number is read by scanNumber.
template <std::size_t N>
int scanPattern(std::string_view text, std::string_view pattern, std::array<double, N>& values) {
    constexpr std::string_view kNumber = "%lg";
    std::size_t at = 0;
    int count = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, kNumber.size()) == kNumber) {
            std::size_t length = 0;
            if (count == int(values.size()) || !scanNumber(text.substr(at), values[count], length))
                return count;
            at += length;
            ++count;
            i += kNumber.size();
        } else {
            if (at >= text.size() || text[at] != pattern[i]) return count;
            ++at;
            ++i;
        }
    }
    return count;
}

bool isMagicLine(const std::string& text) {
    std::array<double, 3> version{};
    return scanPattern(text, pattern(kLines[0], kVersionFormat), version) == 1;
}

// Whether text holds every number of line's layout, which go to values.
bool scanNumbers(const SettingsLine& line, const std::string& text, std::array<double, 3>& values) {
    const NumberLayout layout = numberLayout(line.kind);
    return scanPattern(text, pattern(line, layout.format), values) == layout.count;
}

void storeNumbers(PlotModel& model, const SettingsLine& line, const std::array<double, 3>& values) {
    const auto numbers = numbersOf(model, line);
    for (int i = 0; i < numberLayout(line.kind).count; ++i) *numbers[i] = values[i];
}

void readNumbers(PlotModel& model, const SettingsLine& line, const std::string& text) {
    std::array<double, 3> values{};
    if (!scanNumbers(line, text, values)) values = numberLayout(line.kind).fallback;
    storeNumbers(model, line, values);
}

// The value is kept as it stands (any number but zero is on), held at the nearest 32-bit value.
void readFlag(PlotModel& model, const SettingsLine& line, const std::string& text) {
    long value = 0;
    if (std::sscanf(text.c_str(), pattern(line, kFlagFormat).c_str(), &value) != 1) value = 0;
    flagOf(model, line) = static_cast<Flag>(std::clamp<long>(
        value, std::numeric_limits<Flag>::min(), std::numeric_limits<Flag>::max()));
}

void readValue(PlotModel& model, const SettingsLine& line, const std::string& text) {
    switch (line.kind) {
        case LineKind::Magic:
        case LineKind::EndMark: break;
        case LineKind::Text:
            readTextValue(text.c_str(), textOf(model, line), Graph::textCapacity(line.field));
            break;
        case LineKind::Flag: readFlag(model, line, text); break;
        default: readNumbers(model, line, text); break;
    }
}

void readLines(PlotModel& model, const ReadLines& lines) {
    ScopedCLocale inC;
    for (std::size_t i = 0; i < lines.size(); ++i) readValue(model, kLines[i], lines[i]);
}

// The map of a colour map line's value: a map's name and a quantity's letter, and optionally the
// two ends of its range, each a finite number or the letter of a named parameter (which the
// plot's param= lines must define); nullopt for anything else, and why.
std::optional<ColourMap> scanColourMap(std::string_view text, UnreadReason& why) {
    why = UnreadReason::BadValue;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<ColourMapName> name = colourMapNamed(text.substr(0, comma));
    text.remove_prefix(comma + 1);
    const std::optional<ColourQuantity> quantity = colourQuantityNamed(text.substr(0, 1));
    if (!name || !quantity) return std::nullopt;
    ColourMap map{*name, *quantity};
    text.remove_prefix(1);
    if (text.empty()) return map;
    // The rest is the range, its two ends each after a comma, and nothing after them.
    double range[2] = {};
    char names[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (text.empty() || text[0] != ',') return std::nullopt;
        text.remove_prefix(1);
        if (!text.empty() && ExprVariables::canName(text[0]) &&
            (text.size() == 1 || text[1] == ',')) {
            names[i] = text[0];
            text.remove_prefix(1);
            continue;
        }
        std::size_t used = 0;
        if (!scanNumber(text, range[i], used)) return std::nullopt;
        text.remove_prefix(used);
    }
    if (!text.empty()) return std::nullopt;
    if (!std::isfinite(range[0]) || !std::isfinite(range[1])) {
        why = UnreadReason::RangeNotFinite;
        return std::nullopt;
    }
    map.ranged = true;
    map.from = range[0];
    map.to = range[1];
    map.fromName = names[0];
    map.toName = names[1];
    return map;
}

// What the reading of the lines after the end mark keeps between lines. The lines of graphs
// K >= 3 are read into graphs of their own, which join the plot in order of K at the end, those
// whose x line was read.
struct ExtensionRead {
    bool tValueRead = false;
    // By K: the line that set graph K's map, 0 for none.
    std::array<std::size_t, kGraphLimit + 1> colourMapLine{};
    // By K >= 3: where in graphs graph K is read into, -1 while none of its lines was.
    std::array<int, kGraphLimit + 1> readInto;
    std::vector<Graph> graphs;
    std::bitset<kGraphLimit + 1> there;  // by K: its x line was read
    // The line numbers of the lines read for graphs K >= 3, each with its K.
    std::vector<std::pair<std::size_t, std::size_t>> graphLines;
    std::vector<UnreadLine>& unread;

    explicit ExtensionRead(std::vector<UnreadLine>& unread) : unread(unread) { readInto.fill(-1); }

    // Graph number of model, or the graph its lines are read into.
    Graph& graph(PlotModel& model, std::size_t number) {
        if (number <= 2) return model.graphs[number - 1];
        if (readInto[number] < 0) {
            readInto[number] = static_cast<int>(graphs.size());
            graphs.emplace_back();
        }
        return graphs[readInto[number]];
    }
    // Graph number as read so far when it is one of the plot: 1, 2, or one whose x line was read.
    Graph* graphRead(PlotModel& model, std::size_t number) {
        if (number <= 2) return &model.graphs[number - 1];
        return there[number] ? &graphs[readInto[number]] : nullptr;
    }
};

// The row of kGraphLines whose stem, a number and "=" begin text, with the number (0 for one no
// graph has, as one with a leading 0) and the length of the key; nullptr when none.
const GraphLine* graphLineOf(std::string_view text, std::size_t& number, std::size_t& keyLength) {
    for (const GraphLine& row : kGraphLines) {
        const std::string_view stem = row.stem;
        if (!text.starts_with(stem)) continue;
        std::size_t end = stem.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == stem.size() || end == text.size() || text[end] != '=') continue;
        const std::string_view digits = text.substr(stem.size(), end - stem.size());
        number = 0;
        if (digits[0] != '0' && digits.size() <= 2)
            for (const char digit : digits) number = number * 10 + std::size_t(digit - '0');
        keyLength = end + 1;
        return &row;
    }
    return nullptr;
}

// Stores a line of graph number, row's line, when its value reads as the row's; names it in
// read.unread else. The graph is touched only by a line that reads.
void readGraphLine(PlotModel& model, const GraphLine& row, std::size_t number,
                   const std::string& text, std::size_t keyLength, std::size_t lineNumber,
                   ExtensionRead& read) {
    const auto refuse = [&](UnreadReason reason) { read.unread.push_back({lineNumber, reason}); };
    if (number < row.firstGraph || number > kGraphLimit) return refuse(UnreadReason::UnknownKey);
    const char* value = text.c_str() + keyLength;
    std::array<double, 3> numbers{};
    std::array<double, 6> box{};
    long flag = 0;
    std::optional<ColourMap> map;
    switch (row.kind) {
        case LineKind::Text:
        case LineKind::ImplicitText: break;
        case LineKind::ImplicitBox:
            if (scanPattern(value, kImplicitBoxFormat, box) != 6)
                return refuse(UnreadReason::BadValue);
            break;
        case LineKind::Parameter:
        case LineKind::ImplicitCells:
        case LineKind::Opacity: {
            const NumberLayout layout = numberLayout(row.kind);
            if (scanPattern(value, layout.format, numbers) != layout.count)
                return refuse(UnreadReason::BadValue);
            if (row.kind == LineKind::Opacity && !(numbers[0] >= 0 && numbers[0] <= 1))
                return refuse(UnreadReason::BadValue);
            break;
        }
        case LineKind::Flag:
            if (std::sscanf(value, kFlagFormat, &flag) != 1) return refuse(UnreadReason::BadValue);
            break;
        default: {
            UnreadReason why = UnreadReason::BadValue;
            map = scanColourMap(value, why);
            if (!map) return refuse(why);
            read.colourMapLine[number] = lineNumber;
            break;
        }
    }
    Graph& graph = read.graph(model, number);
    if (number > 2) read.graphLines.push_back({lineNumber, number});
    if (&row == &kGraphThereLine || row.kind == LineKind::ImplicitText) read.there[number] = true;
    switch (row.kind) {
        case LineKind::Text:
            readTextValue(text.c_str(), graph.text(row.field), Graph::textCapacity(row.field));
            break;
        case LineKind::ImplicitText:
            graph.implicit = true;
            readTextValue(text.c_str(), graph.text(row.field), Graph::textCapacity(row.field));
            break;
        case LineKind::ImplicitBox:
            graph.implicitBox = ImplicitBox{{box[0], box[2], box[4]}, {box[1], box[3], box[5]}};
            break;
        case LineKind::ImplicitCells: graph.implicitCells = numbers[0]; break;
        case LineKind::Parameter: {
            const auto target = parameterNumbers(graph, row.field);
            for (int i = 0; i < 3; ++i) *target[i] = numbers[i];
            break;
        }
        case LineKind::Opacity: graph.opacity = numbers[0]; break;
        case LineKind::Flag:
            graphFlag(graph, row.field) = static_cast<Flag>(std::clamp<long>(
                flag, std::numeric_limits<Flag>::min(), std::numeric_limits<Flag>::max()));
            break;
        default: graph.colourMap = *map; break;
    }
}

// A named parameter line: a name that may be one, not yet taken, and its range and value as
// the u line's numbers read; nullopt for anything else.
std::optional<NamedParameter> scanNamedParameter(const PlotModel& model, const SettingsLine& line,
                                                 std::string_view text) {
    text.remove_prefix(std::strlen(line.key));
    if (text.empty() || !ExprVariables::canName(text[0]) || findNamed(model, text[0]) ||
        model.named.size() >= kNamedParameterLimit)
        return std::nullopt;
    std::array<double, 4> values{};
    if (scanPattern(text.substr(1), kNamedParameterFormat, values) != 4) return std::nullopt;
    return NamedParameter{text[0], {true, values[0], values[1], values[2], values[3]}};
}

// Stores an extension line whose numbers all match its row's layout; any other line changes
// nothing but is named in read.unread.
void readExtension(PlotModel& model, const std::string& text, std::size_t number,
                   ExtensionRead& read) {
    const auto refuse = [&](UnreadReason reason) { read.unread.push_back({number, reason}); };
    // A line left empty, as editors leave the last one, or a note ("# ...") is no line to name.
    if (text.empty() || text == "\r" || text[0] == '#') return;
    // Nothing past a NUL would reach a reader that stops there, so none reads the line.
    if (text.find('\0') != std::string::npos) return refuse(UnreadReason::NulByte);
    std::size_t graph = 0, keyLength = 0;
    if (const GraphLine* row = graphLineOf(text, graph, keyLength))
        return readGraphLine(model, *row, graph, text, keyLength, number, read);
    if (text.starts_with(kNamedLine.key)) {
        const std::optional<NamedParameter> p = scanNamedParameter(model, kNamedLine, text);
        if (!p) return refuse(UnreadReason::BadValue);
        model.named.push_back(*p);
        return;
    }
    for (const SettingsLine& line : kParameterLines) {
        std::array<double, 3> values{};
        if (!text.starts_with(line.key)) continue;
        if (!scanNumbers(line, text, values)) return refuse(UnreadReason::BadValue);
        storeNumbers(model, line, values);
        if (line.kind == LineKind::TRange) model.t.defined = true;
        if (line.kind == LineKind::TValue) read.tValueRead = true;
        return;
    }
    refuse(UnreadReason::UnknownKey);
}

// The graphs K >= 3 whose x line was read join the plot in order of K; the lines of the others
// are named.
void addGraphsRead(PlotModel& model, ExtensionRead& read) {
    for (std::size_t number = 3; number <= kGraphLimit; ++number)
        if (read.there[number])
            model.graphs.push_back(std::move(read.graphs[read.readInto[number]]));
    for (const auto& [line, number] : read.graphLines)
        if (!read.there[number]) read.unread.push_back({line, UnreadReason::GraphWithoutX});
}

// The lines after the end mark, when the file has one: the plot has only what they define, t
// at the start of its range unless a value is given. The end mark's own line is not looked at;
// a line too long for a settings file, or a fault of the stream, ends them as the end of the
// file would.
void readExtensionLines(std::FILE* file, PlotModel& model, std::vector<UnreadLine>& unread) {
    model.t = PlotParameter{};
    ExtensionRead read(unread);
    std::string text;
    // Line i after the end mark's own line is line 27 + i of the file.
    for (std::size_t i = 0; i <= kExtensionLinesRead + 1; ++i) {
        const LineRead line = readLine(file, text);
        if (line == LineRead::TooLong) unread.push_back({std::size(kLines) + i, UnreadReason::TooLong});
        if (line != LineRead::Line) break;
        if (i > kExtensionLinesRead) {
            unread.push_back({std::size(kLines) + i, UnreadReason::BeyondLastRead});
        } else if (i > 0) {
            readExtension(model, text, std::size(kLines) + i, read);
        }
    }
    if (!model.t.defined) {
        model.t = PlotParameter{};
        // A map of t needs the t= line, wherever it stands among the lines.
        for (std::size_t number = 1; number <= kGraphLimit; ++number) {
            Graph* graph = read.graphRead(model, number);
            if (!graph || !graph->colourMap.isSet() ||
                graph->colourMap.quantity != ColourQuantity::T)
                continue;
            graph->colourMap = ColourMap{};
            unread.push_back({read.colourMapLine[number], UnreadReason::MapOfTWithoutT});
        }
    } else if (!read.tValueRead) {
        model.t.value = model.t.from;
    }
    // A map's range may name a parameter that a param= line defines, wherever it stands.
    for (std::size_t number = 1; number <= kGraphLimit; ++number) {
        Graph* graph = read.graphRead(model, number);
        if (!graph) continue;
        const ColourMap& map = graph->colourMap;
        const auto undefined = [&model](char name) { return name && !findNamed(model, name); };
        if (!undefined(map.fromName) && !undefined(map.toName)) continue;
        graph->colourMap = ColourMap{};
        unread.push_back({read.colourMapLine[number], UnreadReason::BadValue});
    }
    addGraphsRead(model, read);
    std::sort(unread.begin(), unread.end(),
              [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });
}

}  // namespace

bool writeSettings(std::ostream& out, const PlotModel& model) {
    const std::string text = settingsText(model);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return !out.fail();
}

bool saveSettingsFile(const std::string& path, const PlotModel& model, Prompts& prompts) {
    if (!replaceFileWith(path, settingsText(model))) return true;
    prompts.message(kFileCannotBeOpenedMessage);
    return false;
}

ReadResult readSettings(std::FILE* file, PlotModel& model, Prompts& prompts) {
    std::vector<UnreadLine> unread;
    return readSettings(file, model, prompts, unread);
}

ReadResult readSettings(std::FILE* file, PlotModel& model, Prompts& prompts,
                        std::vector<UnreadLine>& unread) {
    unread.clear();
    ReadLines lines;
    std::size_t count = 0;
    ReadResult result = readFileLines(file, lines, count);
    if (result == ReadResult::Read && (count == 0 || !isMagicLine(lines[0])))
        result = ReadResult::NotZrt;
    switch (result) {
        case ReadResult::CannotOpen: prompts.message(kFileCannotBeOpenedMessage); break;
        case ReadResult::NotZrt: prompts.message(kNotZrtFileMessage); break;
        case ReadResult::Read:
            // Graphs 1 and 2 as the 27 lines have them, without what only lines after them give.
            model.graphs.resize(2);
            readLines(model, lines);
            for (Graph& graph : model.graphs) {
                graph.colourMap = ColourMap{};
                graph.opacity = 1;
                graph.implicit = false;
                graph.implicitText[0] = '\0';
                graph.implicitBox.reset();
                graph.implicitCells.reset();
            }
            model.named.clear();
            if (count == lines.size()) {
                readExtensionLines(file, model, unread);
            } else {
                model.t = PlotParameter{};
            }
            break;
    }
    return result;
}

ReadResult readSettingsFile(PlotModel& model, const char* path, Prompts& prompts,
                            SettingsSource source) {
    std::vector<UnreadLine> unread;
    return readSettingsFile(model, path, prompts, source, unread);
}

ReadResult readSettingsFile(PlotModel& model, const char* path, Prompts& prompts,
                            SettingsSource source, std::vector<UnreadLine>& unread) {
    unread.clear();
    const std::unique_ptr<std::FILE, FileCloser> file(
        source == SettingsSource::RegularFile ? openRegularFile(path) : std::fopen(path, "rb"));
    if (!file) {
        prompts.message(kFileCannotBeOpenedMessage);
        return ReadResult::CannotOpen;
    }
    return readSettings(file.get(), model, prompts, unread);
}

const char* describe(UnreadReason reason) {
    switch (reason) {
        case UnreadReason::UnknownKey: return "no line of the program begins so";
        case UnreadReason::BadValue: return "its value does not read";
        case UnreadReason::RangeNotFinite: return "its range has an end that is not finite";
        case UnreadReason::MapOfTWithoutT: return "a colour map of t, but the plot has no t= line";
        case UnreadReason::GraphWithoutX: return "its graph has no x line, as x3= for graph 3";
        case UnreadReason::NulByte: return "it holds a NUL byte";
        case UnreadReason::BeyondLastRead:
            return "it lies past the 1024 lines after the end mark that are read";
        case UnreadReason::TooLong: return "it is longer than a settings file's lines may be";
    }
    return "";
}

void readTextValue(const char* line, char* target, std::size_t capacity) {
    std::string value;
    if (const char* equals = std::strchr(line, '=')) {
        // One byte more than fits shows copyText whether the cut falls inside a character.
        for (const char* p = equals + 1; *p != '\0' && value.size() < capacity; ++p)
            if (*p != '\r' && *p != '\n') value.push_back(*p);
    }
    copyText(target, capacity, value.c_str());
}

const char* commandLineSettingsPath(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '-') return nullptr;
    return argv[1];
}

}  // namespace zrt
