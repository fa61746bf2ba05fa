// Any bytes as a settings file: the reader takes them without a fault, tells exactly one message
// when it refuses them and then leaves the model as it was, and what it reads is written back as
// a file that reads to the same model again.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/settings_bytes.h"
#include "io/settings_file.h"

namespace {

using namespace zrt;

std::string written(const PlotModel& model) {
    std::ostringstream out;
    fuzzCheck(writeSettings(out, model));
    return out.str();
}

}  // namespace

// The models live on the stack: a model's programs need no clearing for the reader, and a fresh
// block of that size from the heap costs more than the whole run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PlotModel model;
    CountingPrompts prompts;
    const ReadResult result = readSettingsBytes(data, size, model, prompts);
    fuzzCheck(result != ReadResult::CannotOpen);
    fuzzCheck(prompts.messages == (result == ReadResult::Read ? 0 : 1));
    const std::string text = written(model);
    if (result != ReadResult::Read) {
        PlotModel untouched;
        fuzzCheck(text == written(untouched));
        return 0;
    }

    PlotModel again;
    fuzzCheck(readSettingsBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again,
                                prompts) == ReadResult::Read);
    fuzzCheck(written(again) == text);
    return 0;
}
