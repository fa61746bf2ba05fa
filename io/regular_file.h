#pragma once
// Removing what an export is about to replace or could not finish.

#include <string>

namespace zrt {

// Removes path when it is a regular file (a link to one loses the link); a device, pipe or
// directory named there stays where it is. Failures are ignored: the caller's next step tells.
void removeRegularFile(const std::string& path);

}  // namespace zrt
