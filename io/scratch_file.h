#pragma once
// A file that a writer fills and reads back while it writes another: made in the folder of the
// file it helps to write, so that it takes room where the user expects it and not in a /tmp
// that may be memory, and unlinked at once, so that it leaves nothing behind.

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

}  // namespace zrt
