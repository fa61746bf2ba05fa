#pragma once
// Joining what a writer kept in a scratch stream, or in memory, to the file it writes.

#include <cstddef>
#include <cstdint>
#include <iostream>

namespace zrt {

// Copies bytes of from, starting offset bytes in, to the end of to, block by block (operator<<
// would take a copy cut short for a whole one); false when either failed.
bool copyStreamBytes(std::iostream& from, uint64_t offset, uint64_t bytes, std::ostream& to);

// Writes bytes from data to out in pieces of a few hundred kilobytes: the system takes one
// write of many megabytes into fresh large pages of its file cache, which it clears first, and
// that costs more than the writing (a file in blocks of megabytes written up to twice as slowly
// as row by row). false when out failed.
bool writeInPieces(std::ostream& out, const char* data, std::size_t bytes);

}  // namespace zrt
