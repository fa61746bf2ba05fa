#include "plot/plot_model.h"

#include <cstring>

#include "plot/utf8.h"

namespace zrt {

char* Graph::text(int part) {
    switch (part) {
        case kPartX: return xText;
        case kPartY: return yText;
        case kPartZ: return zText;
        case kPartRed: return redText;
        case kPartGreen: return greenText;
        default: return blueText;
    }
}

const char* Graph::text(int part) const {
    return const_cast<Graph*>(this)->text(part);
}

void Camera::reset() {
    const double kept = aspect;
    *this = Camera{};
    aspect = kept;
}

void copyText(char* target, std::size_t capacity, const char* text) {
    if (capacity == 0) return;
    const std::string_view kept = cutUtf8(text, capacity - 1);
    std::memcpy(target, kept.data(), kept.size());
    target[kept.size()] = '\0';
}

}  // namespace zrt
