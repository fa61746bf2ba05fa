#pragma once
// The colours of a GIF frame: a palette of at most 256 colours made for each picture by median
// cut over a histogram of its colours at 5 bits a channel, and the pixels mapped into it with
// Floyd-Steinberg error diffusion, so that smooth shading stays smooth.

#include <array>
#include <cstdint>
#include <vector>

namespace zrt {

class GifPalette {
  public:
    static constexpr int kColours = 256;

    // Room for pictures of width pixels a row; quantize allocates nothing for them, only for a
    // wider picture, once.
    explicit GifPalette(int width);

    // Maps width x height pixels (pixelBytes 3 for RGB, 4 for RGBA with alpha ignored; rows
    // tightly packed, top row first) to indices, a row every indexStride bytes, and fills palette
    // with 0xAARRGGBB colours, opaque; entries past the colours used are black.
    void quantize(const uint8_t* pixels, int pixelBytes, int width, int height, uint8_t* indices,
                  int indexStride, uint32_t* palette);

  private:
    struct Box {
        int begin, end;  // a range of m_bins
    };

    void countColours(const uint8_t* pixels, int pixelBytes, int width, int height);
    int cutBoxes();
    int nearest(int bin, const uint32_t* palette, int colours);

    std::vector<uint32_t> m_counts;  // pixels in each 15-bit bin
    std::vector<uint64_t> m_sums;    // their red, green and blue sums, three a bin
    std::vector<uint16_t> m_bins;    // the bins that hold pixels
    std::vector<int16_t> m_lookup;   // a bin's palette index; -1 until it is asked for
    std::vector<int> m_errors;       // the diffused error of this row and the next, per channel
    std::array<Box, kColours> m_boxes{};
    int m_usedBins = 0;
    int m_width = 0;  // the widest picture that m_errors has room for
};

}  // namespace zrt
