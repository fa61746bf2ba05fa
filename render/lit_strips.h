#pragma once
// The faces of a walk shaded by the head light, as quadrilateral strips like the plain pass's.

#include <cstdint>
#include <memory>

#include "plot/head_light.h"
#include "plot/mesh.h"

namespace zrt {

// Hands the points of a walk to OpenGL as the strips of the plain pass, each point's colour
// times its brightness. The brightness of a row's first point needs the second, so each pair of
// a strip goes out one point late, the last at the row's end.
class LitStripReceiver : public MeshReceiver {
  public:
    // A receiver for a walk over grid, telling rows of each row drawn; light and rows must
    // outlive it.
    LitStripReceiver(const HeadLight& light, const MeshGrid& grid, RowListener* rows = nullptr);

    // False when the rows of brightness could not be had (the walk's row buffer could not either).
    bool ready() const { return m_brightness != nullptr; }

    void rowStart() override;
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override;
    void rowEnd() override;

  private:
    void send(const MeshPoint& point, double brightness) const;
    void sendPair(int64_t k) const;

    const HeadLight& m_light;
    RowListener* m_listener;
    bool m_singleColumn = false;
    std::unique_ptr<double[], FreeDeleter> m_brightness;  // two rows: before and current
    double* m_previous = nullptr;
    double* m_current = nullptr;
    MeshRows m_rows;
    int64_t m_row = -1;
    int64_t m_lastColumn = -1;
};

}  // namespace zrt
