#pragma once
// Numbers as the binary mesh formats store them: little-endian, whatever the machine.

#include <bit>
#include <cstdint>

namespace zrt {

inline uint8_t* putLittle16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    return at + 2;
}

inline uint8_t* putLittle32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
    return at + 4;
}

// An IEEE single as its four bytes.
inline uint8_t* putLittleFloat(uint8_t* at, float value) {
    return putLittle32(at, std::bit_cast<uint32_t>(value));
}

}  // namespace zrt
