#pragma once
// The faces of a walk shaded by the head light, as quadrilateral strips like the plain pass's,
// for a mesh too large to keep: the same vertices, normals and shades that a kept mesh draws.

#include <cstdint>
#include <memory>

#include "plot/grid_normals.h"
#include "plot/head_light.h"
#include "plot/kept_mesh.h"
#include "plot/mesh.h"
#include "plot/weld.h"
#include "render/stream_flush.h"

namespace zrt {

// Hands the points of a walk to OpenGL as the strips of the plain pass, each point's colour
// shaded by the welded normal there. A point's normal reads the row after it, so the strip that
// ends at row j goes out once row j + 1 is in, the last one at the grid's last row.
class LitStripReceiver : public MeshReceiver {
  public:
    // A receiver for a walk over grid of a graph's programs, whose surface must have compiled,
    // telling rows of each row drawn, at opacity; light and rows must outlive it.
    LitStripReceiver(const HeadLight& light, const CompiledGraph& programs, const MeshGrid& grid,
                     RowListener* rows = nullptr, float opacity = 1);

    // False when the rows it keeps could not be had (the walk's row buffer could not either).
    bool ready() const { return m_vertices != nullptr; }

    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override;
    void rowEnd() override;
    bool wantsMoreRows() const override { return !(m_listener && m_listener->stopped()); }

  private:
    MeshVertex* vertexRow(int64_t j) const { return m_vertices.get() + (j % 3) * m_columns; }
    float* normalRow(int64_t j) const { return m_normals.get() + (j % 2) * 3 * m_columns; }
    // Takes the normals of row j, whose neighbours are in.
    void takeNormals(int64_t j);
    // Draws the strip from row j - 1 to row j.
    void drawStrip(int64_t j);

    const HeadLight& m_light;
    RowListener* m_listener;
    float m_opacity;
    int64_t m_rows = 0;
    int64_t m_columns = 0;
    GridFrame m_frame;
    GridWeld m_weld;
    PoleNormals m_poles;
    std::unique_ptr<MeshVertex[]> m_vertices;  // three rows: j - 2 to j
    std::unique_ptr<float[]> m_normals;        // two rows, three numbers a point
    int64_t m_row = -1;                        // the row being walked
    StreamFlush m_flush;
};

}  // namespace zrt
