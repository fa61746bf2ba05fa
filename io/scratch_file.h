#pragma once
// A file that a writer fills and reads back while it writes another: made in the folder of the
// file it helps to write, so that it takes room where the user expects it and not in a /tmp
// that may be memory, and unlinked at once, so that it leaves nothing behind.

#include <cstdint>
#include <fstream>
#include <string>

namespace zrt {

class ScratchFile {
  public:
    // Makes the file beside path; stream() has failed when it could not be made.
    explicit ScratchFile(const std::string& path);

    std::fstream& stream() { return m_stream; }

  private:
    std::fstream m_stream;
};

// Copies bytes of from, starting offset bytes in, to the end of to, block by block (operator<<
// would take a copy cut short for a whole one); false when either failed.
bool copyStreamBytes(std::iostream& from, uint64_t offset, uint64_t bytes, std::ostream& to);

}  // namespace zrt
