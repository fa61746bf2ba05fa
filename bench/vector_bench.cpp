// Cost of a vector picture of the torus at the default picture size, SVG and PDF, at grids of
// 50², 200² and 500² cells (a grid of more than kMostVectorFaces cells is drawn in blocks), and
// the size of the file each writes, as the counter "bytes".

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <memory>

#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "render/scene.h"
#include "render/vector_picture.h"

using namespace zrt;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::unique_ptr<PlotModel> torus(double divisions) {
    auto model = std::make_unique<PlotModel>();
    Graph& g = model->graphs[0];
    copyText(g.xText, kSurfaceTextCapacity, "(2+COS(v))*COS(u)");
    copyText(g.yText, kSurfaceTextCapacity, "(2+COS(v))*SIN(u)");
    copyText(g.zText, kSurfaceTextCapacity, "SIN(v)");
    copyText(g.redText, kColourTextCapacity, "0.5+0.5*COS(u)");
    copyText(g.greenText, kColourTextCapacity, "0.5+0.5*SIN(v)");
    copyText(g.blueText, kColourTextCapacity, "0.8");
    g.uMax = g.vMax = 6.28319;
    g.uDivisions = g.vDivisions = divisions;
    model->box = {-3.2, 3.2, -3.2, 3.2, -3.2, 3.2};
    model->camera.aspect = static_cast<double>(kWidth) / kHeight;
    return model;
}

void vectorPicture(benchmark::State& state, VectorFormat format) {
    const auto model = torus(static_cast<double>(state.range(0)));
    const CompiledPlot graphs = compilePlot(*model);
    ThreadPool pool(machineThreadCount());
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        const VectorReport report = writeVectorPicture(buffer, format, kWidth, kHeight, *model,
                                                       graphs, {.axes = true}, &pool);
        if (report.result != VectorResult::Written) state.SkipWithError("not written");
        bytes = written.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SvgPicture(benchmark::State& state) {
    vectorPicture(state, VectorFormat::Svg);
}
void BM_PdfPicture(benchmark::State& state) {
    vectorPicture(state, VectorFormat::Pdf);
}

BENCHMARK(BM_SvgPicture)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPicture)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
