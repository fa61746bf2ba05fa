/*
 * Reduces one picture at a time to palette indices: pixels are counted into 15-bit colour bins,
 * the used bins are cut into boxes, each box's mean colour becomes a palette entry, and the pixels
 * are then mapped in reading order. The stages depend on one another, since cutting reorders
 * m_bins into the ranges that the averages are summed over, and mapping needs the finished
 * palette. The work tables are members reused from picture to picture, so quantize must refill
 * them on each call and one object cannot serve two threads at once.
 */
#include "io/gif_palette.h"

#include <algorithm>
#include <cstring>

namespace zrt {

namespace {

constexpr int kBins = 1 << 15;

// Keeps the top five bits of each channel, red highest: (255, 128, 7) gives 31, 16 and 0, so bin
// 31 * 1024 + 16 * 32 = 32256. Channels must lie in 0 to 255, or the bin falls outside the tables.
constexpr int binOf(int r, int g, int b) {
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

constexpr int channelOf(int bin, int channel) {
    return (bin >> (10 - 5 * channel)) & 31;
}

}  // namespace

GifPalette::GifPalette(int width)
    : m_counts(kBins),
      m_sums(3 * kBins),
      m_bins(kBins),
      m_lookup(kBins),
      m_errors(2 * 3 * (static_cast<std::size_t>(std::max(width, 0)) + 2)),
      m_width(std::max(width, 0)) {}

void GifPalette::countColours(const uint8_t* pixels, int pixelBytes, int width, int height) {
    std::fill(m_counts.begin(), m_counts.end(), 0);
    std::fill(m_sums.begin(), m_sums.end(), 0);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * static_cast<std::size_t>(pixelBytes);
        const int bin = binOf(p[0], p[1], p[2]);
        ++m_counts[bin];
        for (int c = 0; c < 3; ++c) m_sums[3 * bin + c] += p[c];
    }
    m_usedBins = 0;
    for (int bin = 0; bin < kBins; ++bin)
        if (m_counts[bin]) m_bins[m_usedBins++] = static_cast<uint16_t>(bin);
}

// Splits the box whose longest side is longest, at the median pixel along that side, until
// there are as many boxes as colours or none can be split.
int GifPalette::cutBoxes() {
    int boxes = 1;
    m_boxes[0] = {0, m_usedBins};
    while (boxes < kColours) {
        int chosen = -1, chosenChannel = 0, longest = 0;
        for (int i = 0; i < boxes; ++i) {
            const Box& box = m_boxes[i];
            // A box of one bin cannot be split. Two different bins differ in some channel, so a
            // larger box has a side above 0, and chosen stays -1 only when each box is down to one
            // bin.
            if (box.end - box.begin < 2) continue;
            for (int c = 0; c < 3; ++c) {
                int low = 31, high = 0;
                for (int k = box.begin; k < box.end; ++k) {
                    const int value = channelOf(m_bins[k], c);
                    low = std::min(low, value);
                    high = std::max(high, value);
                }
                if (high - low > longest) {
                    longest = high - low;
                    chosen = i;
                    chosenChannel = c;
                }
            }
        }
        if (chosen < 0) break;
        Box& box = m_boxes[chosen];
        uint16_t* first = m_bins.data() + box.begin;
        uint16_t* last = m_bins.data() + box.end;
        std::sort(first, last, [chosenChannel](uint16_t a, uint16_t b) {
            return channelOf(a, chosenChannel) < channelOf(b, chosenChannel);
        });
        // The cut falls after the bin that brings the count to half: counts 5, 1, 1, 1 cut after
        // the first. The last bin is never passed, so counts 1, 1, 6 cut before the 6 and neither
        // part is empty.
        uint64_t total = 0;
        for (const uint16_t* k = first; k != last; ++k) total += m_counts[*k];
        uint64_t below = 0;
        int cut = box.begin + 1;
        for (int k = box.begin; k < box.end - 1; ++k) {
            below += m_counts[m_bins[k]];
            cut = k + 1;
            if (2 * below >= total) break;
        }
        m_boxes[boxes++] = {cut, box.end};
        box.end = cut;
    }
    return boxes;
}

int GifPalette::nearest(int bin, const uint32_t* palette, int colours) {
    if (m_lookup[bin] >= 0) return m_lookup[bin];
    // Distance is measured from the middle of the bin, so 5-bit value 2, which covers 16 to 23,
    // stands as 20. The answer then depends on the bin alone and can be cached until the palette
    // changes.
    const int r = channelOf(bin, 0) << 3 | 4, g = channelOf(bin, 1) << 3 | 4,
              b = channelOf(bin, 2) << 3 | 4;
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < colours; ++i) {
        const int dr = r - int(palette[i] >> 16 & 0xFF), dg = g - int(palette[i] >> 8 & 0xFF),
                  db = b - int(palette[i] & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    m_lookup[bin] = static_cast<int16_t>(best);
    return best;
}

void GifPalette::quantize(const uint8_t* pixels, int pixelBytes, int width, int height,
                          uint8_t* indices, int indexStride, uint32_t* palette) {
    if (width > m_width) {
        m_width = width;
        m_errors.resize(2 * 3 * (static_cast<std::size_t>(m_width) + 2));
    }
    countColours(pixels, pixelBytes, width, height);
    const int colours = m_usedBins > 0 ? cutBoxes() : 0;
    for (int i = 0; i < kColours; ++i) palette[i] = 0xFF000000u;
    for (int i = 0; i < colours; ++i) {
        uint64_t count = 0, sum[3] = {};
        for (int k = m_boxes[i].begin; k < m_boxes[i].end; ++k) {
            const int bin = m_bins[k];
            count += m_counts[bin];
            for (int c = 0; c < 3; ++c) sum[c] += m_sums[3 * bin + c];
        }
        uint32_t colour = 0xFF000000u;
        // Adding half the count rounds the mean: a sum of 7 over 2 pixels gives 4. The count is
        // never 0, because each box holds at least one used bin.
        for (int c = 0; c < 3; ++c)
            colour |= static_cast<uint32_t>((sum[c] + count / 2) / count) << (16 - 8 * c);
        palette[i] = colour;
    }
    std::fill(m_lookup.begin(), m_lookup.end(), int16_t{-1});
    std::fill(m_errors.begin(), m_errors.end(), 0);
    // Errors are kept in sixteenths; each row's entries sit one pixel in, so the neighbours of
    // the edge pixels need no test.
    const std::size_t rowEntries = 3 * (static_cast<std::size_t>(width) + 2);
    for (int y = 0; y < height; ++y) {
        // The two rows swap roles by parity. The next row still holds errors that have been used
        // up, so it is cleared before this row adds to it.
        int* current = m_errors.data() + (y % 2) * rowEntries;
        int* next = m_errors.data() + ((y + 1) % 2) * rowEntries;
        std::fill(next, next + rowEntries, 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) *
                                            static_cast<std::size_t>(pixelBytes);
            int wanted[3];
            // Adding 8 before the division rounds the sixteenths, so 24 adds 2. The clamp keeps
            // binOf within its range.
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(p[c] + (current[3 * (x + 1) + c] + 8) / 16, 0, 255);
            const int index =
                colours ? nearest(binOf(wanted[0], wanted[1], wanted[2]), palette, colours) : 0;
            indices[static_cast<std::size_t>(y) * indexStride + x] = static_cast<uint8_t>(index);
            for (int c = 0; c < 3; ++c) {
                // The error is taken from the clamped value, so what lay beyond 0 or 255 is not
                // carried on. The shares 7, 3, 5 and 1 make up sixteen sixteenths: an error of 10
                // leaves 70, 30, 50 and 10.
                const int error = wanted[c] - int(palette[index] >> (16 - 8 * c) & 0xFF);
                current[3 * (x + 2) + c] += error * 7;
                next[3 * x + c] += error * 3;
                next[3 * (x + 1) + c] += error * 5;
                next[3 * (x + 2) + c] += error;
            }
        }
    }
}

}  // namespace zrt
