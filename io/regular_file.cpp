/*
 * Deletes a path only when it leads to a regular file, ignoring errors.
 */
#include "io/regular_file.h"

#include <filesystem>
#include <system_error>

namespace zrt {

void removeRegularFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

}  // namespace zrt
