/*
 * Reads the mesh switches, settles the file format and hands the writing to runFileCommand. The
 * format has to be known before the switches that suit only some formats can be tested. These
 * usage errors return before the settings file is opened, so a wrong switch costs no evaluation of
 * the plot.
 */
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/command_files.h"
#include "cli/file_command.h"
#include "cli/parameter_option.h"
#include "io/mesh_export.h"
#include "io/scan_number.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

// A length from least to most, the whole text a number. The mesh formats hold single
// precision: a length beyond these would write infinities or lose the surface in rounding.
CommandLine::Reader lengthWithin(double least, double most, double& value) {
    // The limits are copied into the reader but value is held by reference, so it must outlive the
    // parse; meshCommand passes fields of its own options.
    return [least, most, &value](const std::string& text) {
        double number = 0;
        std::size_t length = 0;
        // The number must use up the text: "5mm" gives a length of 1 out of 3 and is refused.
        if (!scanNumber(text, number, length) || length != text.size()) return false;
        // Written as a negated test so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!(number >= least && number <= most)) return false;
        value = number;
        return true;
    };
}

}  // namespace

int meshCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    MeshOptions options;
    bool noWeld = false;
    PlotOptions plotOptions;
    std::optional<MeshFormat> format;
    // These three strings are named locals so that the c_str() pointers given to line stay valid
    // through the parse and the usage messages.
    const std::string outputOperand = "OUT.{" + meshExtensions("", ",", ",") + "}";
    const std::string formatNames = meshExtensions("", "|", "|");
    const std::string formatWants = meshExtensions("", ", ", " or ");
    line.operand("FILE", settingsPath);
    line.operand(outputOperand.c_str(), outputPath);
    line.flag("--fit", options.fit);
    line.flag("--no-weld", noWeld);
    line.flag("--ascii", options.asciiStl);
    line.flag("--uv", options.textureCoordinates);
    line.option("--thickness", "T", "a length from 0.000001 to 1000000",
                lengthWithin(1e-6, 1e6, options.thickness));
    line.option("--size-mm", "N", "a length from 0.001 to 1000000",
                lengthWithin(1e-3, 1e6, options.sizeMm));
    line.option("--format", formatNames.c_str(), formatWants.c_str(),
                [&format](const std::string& text) {
                    // The added dot lets one function read both the switch and OUT's extension:
                    // "stl" is looked up as ".stl".
                    format = meshFormatOfPath("." + text);
                    return format.has_value();
                });
    declarePlotOptions(line, plotOptions);
    if (const std::optional<int> status = line.parse()) return *status;
    // --format wins over the extension, so "--format stl" with OUT "a.obj" writes STL into a.obj.
    if (!format) format = meshFormatOfPath(outputPath);
    // "-" has no extension to go by, so it gets a message that points to --format instead of the
    // one about endings.
    if (!format && outputPath == kStandardStream) {
        std::fprintf(stderr, "zrt-cli mesh: standard output takes the format of --format\n%s",
                     line.usage().c_str());
        return kUsageExit;
    }
    if (!format) {
        std::fprintf(stderr, "zrt-cli mesh: \"%s\" does not end in %s\n%s", outputPath.c_str(),
                     meshExtensions(".", ", ", " or ").c_str(), line.usage().c_str());
        return kUsageExit;
    }
    if (options.asciiStl && *format != MeshFormat::Stl) {
        std::fprintf(stderr, "zrt-cli mesh: --ascii is for .stl files\n%s", line.usage().c_str());
        return kUsageExit;
    }
    if (options.textureCoordinates && *format != MeshFormat::Obj && *format != MeshFormat::Glb) {
        std::fprintf(stderr, "zrt-cli mesh: --uv is for .obj and .glb files\n%s",
                     line.usage().c_str());
        return kUsageExit;
    }
    // The switch is worded as a negative and the option as a positive, hence the flip after the
    // parse.
    options.weld = !noWeld;
    // The null check makes an empty std::function, which runFileCommand skips. format holds a
    // value from here on, which the lambda relies on when it dereferences it.
    return runFileCommand(
        {"mesh", settingsPath, outputPath, "", &plotOptions}, nullptr,
        [&](ModelOwner& plot, CliPrompts& prompts, const std::string& path) -> FileCommandEnd {
            ThreadPool pool(plotOptions.threads);
            options.pool = &pool;
            const MeshReport report =
                writeMeshFile(path, *format, plot.model(), plot.compiled(), prompts, options);
            // Applied even when the write failed, before the result becomes a status.
            plot.applyWalkEffects(report.effects);
            return writerCommandEnd(report.result);
        });
}

}  // namespace zrt
