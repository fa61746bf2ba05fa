#include "io/scan_number.h"

#include <cstdio>
#include <string>

#include "io/c_locale.h"

namespace zrt {

bool scanNumber(std::string_view text, double& value, std::size_t& length) {
    // sscanf itself, so that the odd corners of its input ("1e" taken whole, "0x" refused) are
    // the same wherever a number is read; it needs a terminated copy of a view.
    const std::string terminated(text);
    ScopedCLocale inC;
    double scanned = 0;
    int taken = 0;
    if (std::sscanf(terminated.c_str(), "%lg%n", &scanned, &taken) != 1) return false;
    value = scanned;
    length = static_cast<std::size_t>(taken);
    return true;
}

}  // namespace zrt
