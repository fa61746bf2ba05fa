#pragma once
// Joining what a writer kept in a scratch stream to the file it writes.

#include <cstdint>
#include <iostream>

namespace zrt {

// Copies bytes of from, starting offset bytes in, to the end of to, block by block (operator<<
// would take a copy cut short for a whole one); false when either failed.
bool copyStreamBytes(std::iostream& from, uint64_t offset, uint64_t bytes, std::ostream& to);

}  // namespace zrt
