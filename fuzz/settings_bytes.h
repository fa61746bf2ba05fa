#pragma once
// Bytes in memory read as a settings file, through the reader the program opens files with.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "io/settings_file.h"

namespace zrt {

struct FuzzFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

inline ReadResult readSettingsBytes(const uint8_t* data, std::size_t size, PlotModel& model,
                                    Prompts& prompts, std::vector<UnreadLine>& unread) {
    // A memory stream of no bytes cannot be had; an empty file reads the same.
    const std::unique_ptr<std::FILE, FuzzFileCloser> file(
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb")
                 : std::fopen("/dev/null", "rb"));
    fuzzCheck(file != nullptr);
    return readSettings(file.get(), model, prompts, unread);
}

inline ReadResult readSettingsBytes(const uint8_t* data, std::size_t size, PlotModel& model,
                                    Prompts& prompts) {
    std::vector<UnreadLine> unread;
    return readSettingsBytes(data, size, model, prompts, unread);
}

}  // namespace zrt
