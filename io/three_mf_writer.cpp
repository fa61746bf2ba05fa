/*
 * Writes a triangle mesh as XML model text inside a zip archive. The batch gathers vertices and
 * triangles and has format turn them into lines, which take appends to three scratch streams while
 * it counts each graph's bytes. finish then lays those stretches and the fixed texts out as one
 * stream, deflates it into a fourth scratch stream and lets libzip copy the result into the
 * output. Both ends of libzip are callbacks on streams, so neither the model nor the archive is
 * held in memory whole. beginGraph must come before a graph's vertices and triangles, and finish
 * after the last of them.
 */
#include "io/three_mf_writer.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/stream_copy.h"

namespace zrt {

namespace {

// Types go by file extension: the two defaults cover the relationships (.rels) and the model
// (.model), the other entries of the archive.
constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    " <Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    " <Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
    "</Types>\n";
// The target has to name the model's entry as writeArchive adds it, with a slash before it.
constexpr std::string_view kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    " <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
    "</Relationships>\n";
// Leaves model and resources open; layOutModel closes both in its last text. The prefix m declared
// here is the one the colour groups and colours are written with.
constexpr std::string_view kModelStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<model unit=\"millimeter\" xml:lang=\"en-US\" "
    "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
    "xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\">\n"
    " <resources>\n";

// A line built in place: text and numbers.
class XmlLine {
  public:
    // Copies without a terminating null; m_end marks where the line ends. The caller keeps the
    // line within m_text.
    XmlLine& text(std::string_view t) {
        std::memcpy(m_end, t.data(), t.size());
        m_end += t.size();
        return *this;
    }
    template <typename Number>
    XmlLine& number(Number value) {
        // For a floating-point value to_chars gives the shortest text that reads back as the same
        // value, with a point as decimal sign whatever the locale.
        m_end = std::to_chars(m_end, m_text + sizeof m_text, value).ptr;
        return *this;
    }
    // High half first: 0xA5 gives 10 and 5, written as "A5".
    XmlLine& hexByte(uint8_t value) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        *m_end++ = kDigits[value >> 4];
        *m_end++ = kDigits[value & 15];
        return *this;
    }
    void appendTo(std::string& out) const {
        out.append(m_text, static_cast<std::size_t>(m_end - m_text));
    }

  private:
    // Room for the longest line, a triangle: 59 characters of fixed text, six indices of up to 19
    // digits and a group id of up to 10 come to 183.
    char m_text[256];
    // Points into this very object, so a line is built and used in place, not copied.
    char* m_end = m_text;
};

// The archive libzip writes, as a zip source on the output stream; it starts empty.
class ArchiveTarget {
  public:
    explicit ArchiveTarget(std::ostream& out) : m_out(out) { zip_error_init(&m_error); }
    ~ArchiveTarget() { zip_error_fini(&m_error); }

    // libzip knows only a C function and a pointer; state is the ArchiveTarget given to
    // zip_source_function_create.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        return static_cast<ArchiveTarget*>(state)->handle(data, length, command);
    }

  private:
    // libzip learns only of a failure from the -1; it fetches the reason from m_error with
    // ZIP_SOURCE_ERROR.
    zip_int64_t failed(int code) {
        zip_error_set(&m_error, code, 0);
        return -1;
    }

    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            // The set of commands of a source that can be written as well as read; without it
            // libzip would not write an archive to it.
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
            case ZIP_SOURCE_STAT: {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                stat->size = 0;
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&m_error, data, length);
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
            case ZIP_SOURCE_READ:  // an empty archive
            case ZIP_SOURCE_TELL:
            // Nothing is taken back from the stream here; a failed archive shows in finish, which
            // then fails m_out.
            case ZIP_SOURCE_ROLLBACK_WRITE:
            case ZIP_SOURCE_REMOVE: return 0;
            case ZIP_SOURCE_SEEK: return 0;
            case ZIP_SOURCE_BEGIN_WRITE:
                // The archive may begin anywhere in the stream, so each offset libzip names counts
                // from this position. tellp gives -1 when the stream has failed or cannot tell its
                // position.
                m_start = m_out.tellp();
                if (m_start == std::ostream::pos_type(-1)) return failed(ZIP_ER_SEEK);
                m_at = m_size = 0;
                return 0;
            case ZIP_SOURCE_WRITE:
                if (!m_out.write(static_cast<const char*>(data),
                                 static_cast<std::streamsize>(length)))
                    return failed(ZIP_ER_WRITE);
                // libzip goes back to fill in headers, so the size is the furthest point reached:
                // after 100 bytes, a seek to 10 and a write of 4, m_at is 14 and m_size stays 100.
                m_at += length;
                m_size = std::max(m_size, m_at);
                return static_cast<zip_int64_t>(length);
            case ZIP_SOURCE_SEEK_WRITE: {
                // data holds an offset and what it counts from: the start, the current position or
                // the end. An offset outside the archive gives -1 with m_error set already, so
                // failed is not needed.
                const zip_int64_t at =
                    zip_source_seek_compute_offset(m_at, m_size, data, length, &m_error);
                if (at < 0) return -1;
                m_at = static_cast<zip_uint64_t>(at);
                if (!m_out.seekp(m_start + static_cast<std::streamoff>(m_at)))
                    return failed(ZIP_ER_SEEK);
                return 0;
            }
            case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(m_at);
            case ZIP_SOURCE_COMMIT_WRITE:
                // Leaves the stream behind the archive's last byte, wherever the last write was. A
                // failed seek needs no test of its own: the stream stays failed through flush,
                // which reports it.
                m_out.seekp(m_start + static_cast<std::streamoff>(m_size));
                return m_out.flush() ? 0 : failed(ZIP_ER_WRITE);
            default: return failed(ZIP_ER_OPNOTSUPP);
        }
    }

    std::ostream& m_out;
    std::ostream::pos_type m_start = 0;
    // Position and length of the archive, both counted from m_start.
    zip_uint64_t m_at = 0;
    zip_uint64_t m_size = 0;
    zip_error_t m_error;
};

// One stream read from its start as a zip entry's data, compressed already: libzip copies it as
// it is, given its method, its size before and after and its checksum.
class StreamEntry {
  public:
    StreamEntry(std::iostream& in, uint64_t size, const DeflatedStream& deflated)
        : m_in(in), m_size(size), m_deflated(deflated) {
        zip_error_init(&m_error);
    }
    ~StreamEntry() { zip_error_fini(&m_error); }

    // state is the StreamEntry given to zip_source_function.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        return static_cast<StreamEntry*>(state)->handle(data, length, command);
    }

  private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
            case ZIP_SOURCE_OPEN:
                // Clears first, as seekg does nothing on a failed stream, and flushes because the
                // stream was written before and now turns to reading.
                m_in.clear();
                m_in.flush();
                return m_in.seekg(0) ? 0 : -1;
            case ZIP_SOURCE_READ: {
                // The last read usually comes up short and sets eofbit and failbit, which is no
                // error here: gcount gives what was read, and a count of 0 tells libzip that the
                // data has ended. Only badbit is a real failure.
                m_in.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
                if (m_in.bad()) {
                    zip_error_set(&m_error, ZIP_ER_READ, 0);
                    return -1;
                }
                return static_cast<zip_int64_t>(m_in.gcount());
            }
            case ZIP_SOURCE_STAT: {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                stat->size = m_size;
                // Size, compressed size, checksum and method must all be marked valid: from them
                // libzip sees that the data is deflated already and passes it on as it is.
                stat->comp_size = m_deflated.bytes;
                stat->crc = m_deflated.crc;
                stat->comp_method = ZIP_CM_DEFLATE;
                stat->valid |=
                    ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&m_error, data, length);
            case ZIP_SOURCE_CLOSE:
                // Reading to the end failed the stream; the writer asks it whether all is well.
                if (!m_in.bad()) m_in.clear();
                return 0;
            case ZIP_SOURCE_FREE: return 0;
            default:
                zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    std::iostream& m_in;
    const uint64_t m_size;
    const DeflatedStream m_deflated;
    zip_error_t m_error;
};

// Drops an archive without writing it, for every return before a successful zip_close.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Deflate's fastest level: libzip's default, the best, takes some forty times as long on a
// model's text for a file a third smaller.
constexpr zip_uint32_t kCompressionLevel = 1;

// Entries dated at the start of the zip format's time, so that the same mesh gives the same bytes.
constexpr time_t kEntryTime = 315532800;  // 1980-01-01 00:00 UTC

// Takes over source in every case: zip_file_add hands it to the archive on success and leaves it
// with the caller on failure, so it is freed here only then. A null source, from a create call
// that failed, is passed on as false.
bool addEntry(zip_t* archive, const char* name, zip_source_t* source) {
    if (source == nullptr) return false;
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // The method has to be the one StreamEntry reports, or libzip would unpack the model and
    // compress it anew. For the model the level therefore has no effect; it serves the two short
    // texts.
    return zip_file_set_mtime(archive, entry, kEntryTime, 0) == 0 &&
           zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, kCompressionLevel) == 0;
}

// The last argument 0 means that libzip does not free the text. It does not copy it either, so the
// text must live until zip_close, as the constants above do.
bool addText(zip_t* archive, const char* name, std::string_view text) {
    return addEntry(archive, name, zip_source_buffer(archive, text.data(), text.size(), 0));
}

}  // namespace

// m_scratch copies only references, so the streams and out must outlive the writer.
ThreeMfWriter::ThreeMfWriter(std::ostream& out, const ThreeMfScratch& scratch, ThreadPool* pool)
    : m_out(out), m_scratch(scratch), m_pool(pool), m_batch(*this, pool) {}

// A failure of any stream or of the batch lasts, and vertex and triangle then drop what they are
// given.
bool ThreeMfWriter::good() const {
    return m_out && m_scratch.vertices && m_scratch.colours && m_scratch.triangles &&
           m_scratch.deflated && m_batch.good();
}

void ThreeMfWriter::beginGraph(int g, double opacity) {
    // What is still waiting belongs to the graph before: format and take work on m_graphs.back(),
    // and the tellp calls below must see all of its text written. If the flush fails, no graph is
    // added.
    if (!m_batch.flush()) return;
    Graph graph;
    // Numbers count from 1, so graph 0 becomes "graph1" with the ids 1 and 2.
    graph.number = g + 1;
    graph.seeThrough = opacity < 1;
    graph.alpha = colourByte(std::clamp(opacity, 0.0, 1.0));
    // m_vertices runs on over all graphs, so this is the index of the graph's first vertex in the
    // whole mesh.
    graph.firstVertex = m_vertices;
    graph.vertexStart = static_cast<uint64_t>(m_scratch.vertices.tellp());
    graph.colourStart = static_cast<uint64_t>(m_scratch.colours.tellp());
    graph.triangleStart = static_cast<uint64_t>(m_scratch.triangles.tellp());
    m_graphs.push_back(graph);
}

void ThreeMfWriter::vertex(const MeshFileVertex& vertex) {
    if (!good() || m_graphs.empty()) return;
    m_batch.vertex(vertex);
    // Counts just the vertices handed to the batch; the firstVertex of later graphs, and so their
    // triangles' indices, rest on it.
    ++m_vertices;
}

void ThreeMfWriter::triangle(const MeshTriangle& triangle) {
    if (!good() || m_graphs.empty()) return;
    m_batch.triangle(triangle);
}

// Changes nothing but block, and reads only those fields of the graph that stay as beginGraph set
// them, while take changes the others. Blocks 0, 1 and 2 hold vertices, colours and triangles, the
// order that callBytes and take use too.
void ThreeMfWriter::format(std::span<const MeshCall> calls, FormattedBlock& block) const {
    const Graph& graph = m_graphs.back();
    for (const MeshCall& call : calls) {
        if (call.kind == MeshCall::Kind::Vertex) {
            const MeshFileVertex& vertex = call.vertex;
            XmlLine line;
            line.text("    <vertex x=\"").number(vertex.position[0]);
            line.text("\" y=\"").number(vertex.position[1]);
            line.text("\" z=\"").number(vertex.position[2]).text("\"/>\n");
            line.appendTo(block.bytes[0]);
            XmlLine colour;
            colour.text("   <m:color color=\"#");
            for (uint8_t c : vertex.colour) colour.hexByte(c);
            if (graph.seeThrough) colour.hexByte(graph.alpha);
            colour.text("\"/>\n");
            colour.appendTo(block.bytes[1]);
        } else if (call.kind == MeshCall::Kind::Triangle) {
            int64_t index[3];
            // Triangles come with indices into the whole mesh, but an object counts its vertices
            // from 0: with firstVertex 100, index 103 becomes 3.
            for (int i = 0; i < 3; ++i) index[i] = call.triangle.index[i] - graph.firstVertex;
            XmlLine line;
            line.text("    <triangle v1=\"").number(index[0]).text("\" v2=\"").number(index[1]);
            // The graph's colour group, 5 for graph 3. Each vertex wrote one colour in the same
            // order, so a corner's colour index p1 to p3 equals its vertex index.
            line.text("\" v3=\"").number(index[2]).text("\" pid=\"").number(2 * graph.number - 1);
            line.text("\" p1=\"").number(index[0]).text("\" p2=\"").number(index[1]);
            line.text("\" p3=\"").number(index[2]).text("\"/>\n");
            line.appendTo(block.bytes[2]);
            ++block.triangles;
        }
    }
}

// A vertex line of three shortest floats, a colour line, a triangle line of six 19-digit
// indices.
std::size_t ThreeMfWriter::callBytes(int s) const {
    // The fixed text of a vertex line is 29 characters, which with three floats of up to 15 makes
    // 74. A colour line with alpha has 32.
    constexpr std::size_t kLines[3] = {80, 40, 220};
    return kLines[s];
}

// Appends a block to the graph's stretches. As beginGraph flushes before it opens a graph, each
// stretch is unbroken and its start and byte count are enough to find it again.
bool ThreeMfWriter::take(const FormattedBlock& block) {
    Graph& graph = m_graphs.back();
    graph.vertexBytes += block.bytes[0].size();
    graph.colourBytes += block.bytes[1].size();
    graph.triangleBytes += block.bytes[2].size();
    graph.triangles += block.triangles;
    return writeInPieces(m_scratch.vertices, block.bytes[0].data(), block.bytes[0].size()) &&
           writeInPieces(m_scratch.colours, block.bytes[1].data(), block.bytes[1].size()) &&
           writeInPieces(m_scratch.triangles, block.bytes[2].data(), block.bytes[2].size());
}

// The model read as one stream from its pieces in order: texts of its own and stretches of the
// scratch streams, which are not copied into a stream of the whole first.
struct ThreeMfWriter::ModelPiece {
    std::string text;
    std::iostream* stream = nullptr;  // else the text
    uint64_t start = 0;
    // Given for a text as well, so that deflateModel can add up the model's length without reading
    // it.
    uint64_t bytes = 0;
};

class ThreeMfWriter::ModelPieces : public std::streambuf {
  public:
    // Keeps a reference: pieces must outlive the buffer and stay unchanged while it is read.
    explicit ModelPieces(const std::vector<ModelPiece>& pieces) : m_pieces(pieces) {}

  protected:
    // Called when the buffer is used up; fills it from one piece only, so a piece of 150000 bytes
    // comes as 65536, 65536 and 18928. A scratch stream that fails ends the model there.
    int_type underflow() override {
        // Moving to the next piece starts m_done again at 0. A piece read to its end and one that
        // was empty from the start are passed over alike.
        for (; m_piece < m_pieces.size(); ++m_piece, m_done = 0) {
            const ModelPiece& piece = m_pieces[m_piece];
            const uint64_t left = piece.bytes - m_done;
            if (left == 0) continue;
            const auto n = static_cast<std::size_t>(std::min<uint64_t>(left, sizeof m_buffer));
            if (piece.stream != nullptr) {
                // The stream was last written to, so its buffer goes out before it is read. The
                // seek is absolute because stretches of left-out graphs may lie between two
                // pieces.
                piece.stream->flush();
                if (!piece.stream->seekg(static_cast<std::streamoff>(piece.start + m_done)) ||
                    !piece.stream->read(m_buffer, static_cast<std::streamsize>(n)))
                    return traits_type::eof();
            } else {
                std::memcpy(m_buffer, piece.text.data() + m_done, n);
            }
            m_done += n;
            setg(m_buffer, m_buffer, m_buffer + n);
            // Through to_int_type a byte of 0xFF stays apart from eof.
            return traits_type::to_int_type(m_buffer[0]);
        }
        return traits_type::eof();
    }

  private:
    const std::vector<ModelPiece>& m_pieces;
    std::size_t m_piece = 0;
    uint64_t m_done = 0;  // of the piece
    char m_buffer[65536];
};


// The model's texts around the scratch streams' stretches.
void ThreeMfWriter::layOutModel(std::vector<ModelPiece>& pieces) const {
    const auto text = [&pieces](std::string t) {
        // Taken before the move, which leaves t without a size to rely on.
        const uint64_t bytes = t.size();
        pieces.push_back({std::move(t), nullptr, 0, bytes});
    };
    const auto stretch = [&pieces](std::iostream& stream, uint64_t start, uint64_t bytes) {
        pieces.push_back({{}, &stream, start, bytes});
    };
    text(std::string(kModelStart));
    // Each graph's colour group has id 2g - 1 and its object 2g.
    for (const Graph& g : m_graphs) {
        // A graph without triangles gets neither an object here nor an item in the build below;
        // the two tests must agree, or an item would name an object that is not there. The other
        // graphs keep their numbers, so "graph3" may follow "graph1".
        if (g.triangles == 0) continue;
        const std::string group = std::to_string(2 * g.number - 1);
        const std::string object = std::to_string(2 * g.number);
        text("  <m:colorgroup id=\"" + group + "\">\n");
        stretch(m_scratch.colours, g.colourStart, g.colourBytes);
        text("  </m:colorgroup>\n  <object id=\"" + object + "\" type=\"model\" name=\"graph" +
             std::to_string(g.number) + "\" pid=\"" + group + "\" pindex=\"0\">\n" +
             "   <mesh>\n   <vertices>\n");
        stretch(m_scratch.vertices, g.vertexStart, g.vertexBytes);
        text("   </vertices>\n   <triangles>\n");
        stretch(m_scratch.triangles, g.triangleStart, g.triangleBytes);
        text("   </triangles>\n   </mesh>\n  </object>\n");
    }
    std::string build = " </resources>\n <build>\n";
    for (const Graph& g : m_graphs) {
        if (g.triangles > 0)
            build += "  <item objectid=\"" + std::to_string(2 * g.number) + "\"/>\n";
    }
    text(build + " </build>\n</model>\n");
}

bool ThreeMfWriter::writeArchive() {
    // Stands before archive so that it is destroyed after it: discarding an archive still calls
    // back into its source.
    ArchiveTarget target(m_out);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* file = zip_source_function_create(ArchiveTarget::callback, &target, &error);
    // Truncating makes libzip start a new archive rather than look for an old one in the source.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        file != nullptr ? zip_open_from_source(file, ZIP_CREATE | ZIP_TRUNCATE, &error)
                        : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // The archive owns the source only once it is open, so after a failed open it is freed
        // here.
        if (file != nullptr) zip_source_free(file);
        return false;
    }
    // libzip keeps the address of model and reads through it only in zip_close, which also does
    // the writing to target.
    StreamEntry model(m_scratch.deflated, m_modelBytes, m_deflated);
    if (!addText(archive.get(), "[Content_Types].xml", kContentTypes) ||
        !addText(archive.get(), "_rels/.rels", kRelationships) ||
        !addEntry(archive.get(), "3D/3dmodel.model",
                  zip_source_function(archive.get(), StreamEntry::callback, &model)))
        return false;
    // A closed archive is freed; one that failed to close is still to be discarded.
    if (zip_close(archive.get()) != 0) return false;
    archive.release();
    return true;
}

// The model is compressed here, on the pool's threads, rather than by libzip on this one.
bool ThreeMfWriter::deflateModel() {
    std::vector<ModelPiece> pieces;
    layOutModel(pieces);
    m_modelBytes = 0;
    // The archive needs the uncompressed size, and the pieces know it from the counts kept by
    // take.
    for (const ModelPiece& piece : pieces) m_modelBytes += piece.bytes;
    ModelPieces buffer(pieces);
    std::istream model(&buffer);
    m_deflated = deflateBlocks(model, m_modelBytes, m_scratch.deflated, m_pool);
    // Brings out a write error that was still waiting in the buffer, so that the test below sees
    // it.
    m_scratch.deflated.flush();
    return m_deflated.written && m_scratch.deflated;
}

// The batch goes first, since its last lines are part of the model. When something failed earlier,
// m_out is left untouched; a failure from here on is put on m_out, where good reports it.
void ThreeMfWriter::finish() {
    if (!m_batch.flush() || !good()) return;
    if (!deflateModel() || !writeArchive()) m_out.setstate(std::ios::failbit);
}

}  // namespace zrt
