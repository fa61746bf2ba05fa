#include "io/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression.h"
#include "io/replace_file.h"
#include "io/stream_copy.h"
#include "plot/implicit_graph.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Line by line in the DXF text form, onto the end of a text: CR LF after every line.
class DxfText {
  public:
    explicit DxfText(std::string& text) : m_text(text) {}

    void line(std::string_view text) {
        m_text.append(text);
        m_text.append("\r\n", 2);
    }

    void entity(std::string_view kind, const char* layer) {
        line("0");
        line(kind);
        line("8");
        line(layer);
    }

  private:
    std::string& m_text;
};

// Writes lines to out in the DXF text form.
void writeLines(std::ostream& out, std::initializer_list<std::string_view> lines) {
    std::string text;
    DxfText dxf(text);
    for (const std::string_view line : lines) dxf.line(line);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Nothing told: a caller without prompts learns of a refusal by the result alone.
class QuietPrompts : public Prompts {
  public:
    void message(const char*, const char*) override {}
};

bool isFinite(const MeshPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// A text that grows by bytes put at its end in room made before a few of them at a time, so that
// a put costs no check of its own; its memory is kept from run to run.
class TextBuffer {
  public:
    // Room for the longest number "%lf" gives (309 digits before the point, a sign, the point
    // and six digits after it) and CR LF.
    static constexpr std::size_t kNumberRoom = 400;

    void clear() { m_size = 0; }
    // Keeps the bytes from start to start + bytes alone, moved to the beginning.
    void keepOnly(std::size_t start, std::size_t bytes) {
        std::memmove(m_bytes.data(), m_bytes.data() + start, bytes);
        m_size = bytes;
    }
    void makeRoom(std::size_t bytes) {
        if (m_bytes.size() - m_size < bytes)
            m_bytes.resize(std::max(m_size + bytes, 2 * m_bytes.size()));
    }
    void put(const char* text, std::size_t bytes) {
        std::memcpy(m_bytes.data() + m_size, text, bytes);
        m_size += bytes;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    // The number as a line of its own, in room made for it, as "%lf" gives it in the C locale
    // whatever locale the process runs in.
    void putNumber(double value) {
        char* const begin = m_bytes.data() + m_size;
        char* end =
            std::to_chars(begin, begin + kNumberRoom - 2, value, std::chars_format::fixed, 6).ptr;
        *end++ = '\r';
        *end++ = '\n';
        m_size = static_cast<std::size_t>(end - m_bytes.data());
    }
    const char* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_size; }

  private:
    std::vector<char> m_bytes;
    std::size_t m_size = 0;
};

// The x, y and z lines of every point of some rows, each put into text once: a face reads each
// point four times, and formatting the numbers is most of what writing costs.
class PointTexts {
  public:
    // Holds rows from to end - 1 of rows, each of columns points. A run that starts on the last
    // row held keeps that row's texts, as a walk on one thread hands out its rows one by one.
    void format(int64_t from, int64_t end, int64_t columns, const MeshRows& rows) {
        const std::size_t rowNumbers = static_cast<std::size_t>(columns) * 3;
        int64_t j = from;
        if (m_end > m_from && m_end - 1 == from && m_columns == columns) {
            const std::size_t last = static_cast<std::size_t>(m_end - 1 - m_from) * rowNumbers;
            const std::size_t base = m_starts[last];
            const std::size_t bytes = m_starts[last + rowNumbers] - base;
            m_digits.keepOnly(base, bytes);
            for (std::size_t i = 0; i <= rowNumbers; ++i) m_starts[i] = m_starts[last + i] - base;
            ++j;
        }
        m_from = from;
        m_end = end;
        m_columns = columns;
        const std::size_t numbers = static_cast<std::size_t>(end - from) * rowNumbers;
        if (m_starts.size() < numbers + 1) m_starts.resize(numbers + 1);
        if (j == from) m_digits.clear();
        std::size_t i = static_cast<std::size_t>(j - from) * rowNumbers;
        m_starts[i] = m_digits.size();
        for (; j < end; ++j) {
            for (int64_t k = 0; k < columns; ++k) {
                m_digits.makeRoom(3 * TextBuffer::kNumberRoom);
                const MeshPoint& point = rows.at(j, k);
                for (const double value : {point.x, point.y, point.z}) {
                    m_digits.putNumber(value);
                    m_starts[++i] = m_digits.size();
                }
            }
        }
    }

    // Coordinate axis (0 for x, 1 for y, 2 for z) of point (j, k) as its line.
    std::string_view line(int64_t j, int64_t k, int axis) const {
        const std::size_t i =
            (static_cast<std::size_t>(j - m_from) * static_cast<std::size_t>(m_columns) +
             static_cast<std::size_t>(k)) *
                3 +
            static_cast<std::size_t>(axis);
        return {m_digits.data() + m_starts[i], m_starts[i + 1] - m_starts[i]};
    }

  private:
    TextBuffer m_digits;
    std::vector<std::size_t> m_starts;  // where each number's line starts, and where the last ends
    int64_t m_from = 0, m_end = 0, m_columns = 0;
};

// A graph's mesh as 3-D faces, each over the cell that point (j, k) closes or half of it; a
// graph without v divisions as one polyline along u at vMin. Each run of rows is put into text
// on the thread that evaluated it, and the texts go to the stream in order, one call for many
// thousand numbers.
class DxfMeshRuns : public MeshRunSink {
  public:
    DxfMeshRuns(std::ostream& out, const char* layer, bool polyline)
        : m_out(out), m_polyline(polyline) {
        std::string entity;
        DxfText dxf(entity);
        dxf.entity(polyline ? "VERTEX" : "3DFACE", layer);
        m_entity = entity;
    }

    bool useSlots(int slots, int64_t columns) override {
        m_slots = std::vector<Slot>(static_cast<std::size_t>(slots));
        m_columns = columns;
        return true;
    }

    void workRows(int64_t first, int64_t end, const MeshRows& rows, int slot) override {
        Slot& work = m_slots[static_cast<std::size_t>(slot)];
        // A face reads the row before its own.
        const int64_t from = m_polyline ? first : std::max<int64_t>(first - 1, 0);
        work.points.format(from, end, m_columns, rows);
        work.text.clear();
        if (m_polyline) {
            for (int64_t j = first; j < end; ++j) corners(work, {{j, 0}});
            return;
        }
        for (int64_t j = std::max<int64_t>(first, 1); j < end; ++j) {
            for (int64_t k = 1; k < m_columns; ++k) {
                // A reader takes no face with a corner where the surface is not defined; a cell
                // with one such corner keeps the half that the mesh files keep (of A B C and
                // A C D, the one without it), as a triangle whose fourth corner is its third.
                const GridIndex a{j - 1, k - 1}, b{j, k - 1}, c{j, k}, d{j - 1, k};
                if (!isFinite(rows.at(a.j, a.k)) || !isFinite(rows.at(c.j, c.k))) continue;
                const bool bFinite = isFinite(rows.at(b.j, b.k));
                const bool dFinite = isFinite(rows.at(d.j, d.k));
                if (bFinite && dFinite) {
                    corners(work, {a, b, c, d});
                } else if (bFinite) {
                    corners(work, {a, b, c, c});
                } else if (dFinite) {
                    corners(work, {a, c, d, d});
                }
            }
        }
    }

    // A stream that has failed takes nothing more, so the walk stops evaluating for it.
    bool takeRows(int64_t, int64_t, const MeshRows&, int slot) override {
        const TextBuffer& text = m_slots[static_cast<std::size_t>(slot)].text;
        return writeInPieces(m_out, text.data(), text.size());
    }

  private:
    struct Slot {
        PointTexts points;
        TextBuffer text;
    };
    struct GridIndex {
        int64_t j, k;
    };

    // The entity with groups 1c, 2c, 3c of each corner c's x, y and z.
    void corners(Slot& work, std::initializer_list<GridIndex> points) const {
        static constexpr std::string_view kCodes[4][3] = {{"10\r\n", "20\r\n", "30\r\n"},
                                                          {"11\r\n", "21\r\n", "31\r\n"},
                                                          {"12\r\n", "22\r\n", "32\r\n"},
                                                          {"13\r\n", "23\r\n", "33\r\n"}};
        TextBuffer& text = work.text;
        text.makeRoom(m_entity.size() + 4 * 3 * (4 + TextBuffer::kNumberRoom));
        text.put(m_entity);
        int c = 0;
        for (const GridIndex point : points) {
            for (int axis = 0; axis < 3; ++axis) {
                text.put(kCodes[c][axis]);
                text.put(work.points.line(point.j, point.k, axis));
            }
            ++c;
        }
    }

    std::ostream& m_out;
    bool m_polyline;
    std::string m_entity;  // the lines that start each entity
    int64_t m_columns = 0;
    std::vector<Slot> m_slots;  // one for each slot of the walk
};

// An implicit surface's triangles as 3-D faces whose fourth corner is their third, in pieces of
// many faces at a time.
bool writeImplicitFaces(std::ostream& out, const char* layer, const ImplicitMesh& mesh) {
    std::string entity;
    DxfText dxf(entity);
    dxf.entity("3DFACE", layer);
    static constexpr std::string_view kCodes[4][3] = {{"10\r\n", "20\r\n", "30\r\n"},
                                                      {"11\r\n", "21\r\n", "31\r\n"},
                                                      {"12\r\n", "22\r\n", "32\r\n"},
                                                      {"13\r\n", "23\r\n", "33\r\n"}};
    constexpr int64_t kFacesAtOnce = 4096;
    TextBuffer text;
    for (int64_t first = 0; first < mesh.triangleCount; first += kFacesAtOnce) {
        text.clear();
        for (int64_t t = first; t < std::min(mesh.triangleCount, first + kFacesAtOnce); ++t) {
            text.makeRoom(entity.size() + 4 * 3 * (4 + TextBuffer::kNumberRoom));
            text.put(entity);
            const uint32_t* v = mesh.triangle(t);
            const uint32_t corners[4] = {v[0], v[1], v[2], v[2]};
            for (int c = 0; c < 4; ++c) {
                const float* p = mesh.position(corners[c]);
                for (int axis = 0; axis < 3; ++axis) {
                    text.put(kCodes[c][axis]);
                    text.putNumber(p[axis]);
                }
            }
        }
        if (!writeInPieces(out, text.data(), text.size())) return false;
    }
    return true;
}

// The file after graph 1 has compiled; the other graphs are written where they compiled.
DxfResult writeCompiled(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                        const std::vector<ColouredImplicitMesh>& implicit, WalkEffects& effects,
                        ThreadPool* pool) {
    writeLines(out, {"0", "SECTION", "2", "ENTITIES", "999", "ZRT user"});

    for (std::size_t g = 0; g < compiled.graphs.size(); ++g) {
        if (!compiled.writes(g)) continue;
        const std::string name = "the3Dobj" + std::to_string(g + 1);
        const char* layer = name.c_str();
        if (compiled.graphs[g].implicit) {
            if (!writeImplicitFaces(out, layer, implicit[g].mesh)) return DxfResult::CannotWrite;
            continue;
        }
        MeshGrid grid = wholeGrid(model.graphs[g], model);
        effects.walking(g, grid);
        const bool polyline = grid.vDivisions < 1;
        if (polyline) {
            // A polyline visits vMin alone, whatever the count below one was.
            grid.vDivisions = 0;
            writeLines(out, {"0", "POLYLINE", "8", layer});
        }
        DxfMeshRuns runs(out, layer, polyline);
        if (walkGraphRuns(model.graphs[g], compiled.graphs[g], grid, runs, MeshColours::Left,
                          pool) == WalkResult::OutOfMemory) {
            effects.outOfMemory = true;
            return DxfResult::OutOfMemory;
        }
        if (!out) return DxfResult::CannotWrite;
        if (polyline) writeLines(out, {"0", "SEQEND"});
    }

    writeLines(out, {"0", "ENDSEC", "0", "EOF", ""});
    out.flush();
    return out ? DxfResult::Written : DxfResult::CannotWrite;
}

}  // namespace

bool graph1SurfaceCompilesOrTell(const CompiledPlot& compiled, Prompts& prompts) {
    if (compiled.writes(0)) return true;
    prompts.message(kExportExpressionErrorMessage);
    return false;
}

DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                       ThreadPool* pool) {
    QuietPrompts quiet;
    return writeDxfMesh(out, model, compiled, quiet, pool);
}

DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                       Prompts& prompts, ThreadPool* pool) {
    DxfReport report;
    std::vector<ColouredImplicitMesh> implicit;
    if (!meshImplicitGraphs(model, compiled, pool, prompts, implicit))
        return {DxfResult::OutOfMemory, {}};
    report.result = writeCompiled(out, model, compiled, implicit, report.effects, pool);
    return report;
}

DxfReport writeDxf(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                   Prompts& prompts, ThreadPool* pool) {
    if (!graph1SurfaceCompilesOrTell(compiled, prompts)) return {DxfResult::ExpressionError, {}};
    return writeDxfMesh(out, model, compiled, prompts, pool);
}

DxfReport writeDxfFile(const std::string& path, const PlotModel& model,
                       const CompiledPlot& compiled, Prompts& prompts, ThreadPool* pool) {
    if (!graph1SurfaceCompilesOrTell(compiled, prompts)) return {DxfResult::ExpressionError, {}};
    FileReplacement file(path);
    if (!file.isOpen()) {
        prompts.message(kFileCannotBeOpenedMessage);
        return {DxfResult::CannotWrite, {}};
    }
    // The implicit graphs are meshed before the file is made, so that a refusal leaves it.
    std::vector<ColouredImplicitMesh> implicit;
    if (!meshImplicitGraphs(model, compiled, pool, prompts, implicit))
        return {DxfResult::OutOfMemory, {}};
    DxfReport report;
    report.result = writeCompiled(file.stream(), model, compiled, implicit, report.effects, pool);
    if (report.result == DxfResult::Written && !file.commit())
        report.result = DxfResult::CannotWrite;
    if (report.result == DxfResult::CannotWrite) prompts.message(kFileCannotBeOpenedMessage);
    return report;
}

}  // namespace zrt
