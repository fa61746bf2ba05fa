#pragma once
// The 256 colours of each named map, from its low end to its high end.

#include <array>

namespace zrt {

using ColourTable = std::array<std::array<float, 3>, 256>;

extern const ColourTable kViridisTable;
extern const ColourTable kPlasmaTable;
extern const ColourTable kInfernoTable;
extern const ColourTable kMagmaTable;
extern const ColourTable kCividisTable;
extern const ColourTable kCoolwarmTable;
extern const ColourTable kTurboTable;
extern const ColourTable kGreyTable;

}  // namespace zrt
