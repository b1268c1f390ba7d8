/*
 * Checks which pixels count as the transparent colour and how the remaining ones are gathered into
 * horizontal runs. The pixel test is pinned first with single colours. The run finder is then
 * compared with hand-drawn rows, and finally with a plain loop over the pixel test on generated
 * pictures, so the two have to agree at the edges of the colour range.
 */
#include "imaging/core/colour_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using imaging::ColourKey;
using imaging::PixelRun;

// Alpha plays no part: rows match with 0, 9 and 255. The upper end of a channel stops at 255, so
// key 0xF0 with tolerance 0xFF still accepts 0xFF and does not wrap around.
TEST(ColourKey, RangesPerChannelFromKeyToKeyPlusToleranceCapped) {
  struct Case {
    std::uint32_t key, tolerance;
    std::uint8_t blue, green, red, alpha;
    bool matches;
  };
  const Case cases[] = {
      {0xFFFFFF, 0x101010, 255, 255, 255, 0, true},
      {0xFFFFFF, 0x101010, 255, 255, 254, 255, false},  // the range runs upward from the key only
      {0x000000, 0x101010, 16, 0, 8, 255, true},
      {0x000000, 0x101010, 17, 0, 8, 255, false},
      // key 0x204060: red 0x60, green 0x40, blue 0x20; tolerance red 3, green 2, blue 1
      {0x204060, 0x010203, 0x21, 0x42, 0x63, 9, true},
      {0x204060, 0x010203, 0x22, 0x42, 0x63, 9, false},
      {0x204060, 0x010203, 0x20, 0x43, 0x60, 9, false},
      {0x204060, 0x010203, 0x20, 0x40, 0x5F, 9, false},
      {0xF0F0F0, 0xFFFFFF, 0xFF, 0xF0, 0xF7, 0, true},
  };
  for (const Case& c : cases) {
    // Pixels lie in memory as blue, green, red, alpha, while the key holds red in its lowest byte.
    const std::uint8_t pixel[4] = {c.blue, c.green, c.red, c.alpha};
    EXPECT_EQ(ColourKey(c.key, c.tolerance).Matches(pixel), c.matches)
        << std::hex << "key " << c.key << " tolerance " << c.tolerance << " pixel b" << int(c.blue) << " g"
        << int(c.green) << " r" << int(c.red);
  }
}

// Rows drawn as text: '.' is the key (white), '#' any other colour.
std::vector<std::uint8_t> FromText(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> pixels;
  for (const std::string& row : rows)
    for (char ch : row) {
      const std::uint8_t v = ch == '.' ? 255 : 40;
      pixels.insert(pixels.end(), {v, v, v, 0});
    }
  return pixels;
}

// A run is row, first column and the column after its last, so "#..#" gives 0 to 1 and 3 to 4.
// Runs end with their row and do not continue in the next.
TEST(FindOpaqueRuns, MaximalRunsRowByRowFromTheLeft) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<PixelRun> runs;
  };
  const Case cases[] = {
      {{"....", "...."}, {}},
      {{"####"}, {{0, 0, 4}}},
      {{"#..#", ".##."}, {{0, 0, 1}, {0, 3, 4}, {1, 1, 3}}},
      {{"..##.###", "........", "#......."}, {{0, 2, 4}, {0, 5, 8}, {2, 0, 1}}},
      // runs across groups of four and into the last, incomplete group
      {{"..########.", "#########..", ".#.#.#.#.#."},
       {{0, 2, 10}, {1, 0, 9}, {2, 1, 2}, {2, 3, 4}, {2, 5, 6}, {2, 7, 8}, {2, 9, 10}}},
      {{"#######"}, {{0, 0, 7}}},
  };
  for (const Case& c : cases) {
    // The width is taken from the first row, so the rows of a case must have equal length.
    const int width = static_cast<int>(c.rows[0].size());
    const int height = static_cast<int>(c.rows.size());
    const std::vector<std::uint8_t> pixels = FromText(c.rows);
    EXPECT_EQ(imaging::FindOpaqueRuns(pixels.data(), width, height, ColourKey(0xFFFFFF, 0x101010)), c.runs)
        << c.rows[0] << " ...";
  }
}

TEST(FindOpaqueRuns, AgreesWithThePixelTestForEveryKey) {
  const struct {
    std::uint32_t key, tolerance;
  } keys[] = {{0xFFFFFF, 0x101010}, {0x000000, 0x101010}, {0x404040, 0x020202}, {0x40FF00, 0x030010}};
  // 37 is 9 x 4 + 1, which leaves a single pixel after the last full group of four in each row.
  const int width = 37;
  const int height = 6;
  for (const auto& k : keys) {
    // Pixels at, inside and just outside both ends of each channel's range.
    const std::uint8_t key[3] = {static_cast<std::uint8_t>(k.key >> 16), static_cast<std::uint8_t>(k.key >> 8),
                                 static_cast<std::uint8_t>(k.key)};
    const std::uint8_t tolerance[3] = {static_cast<std::uint8_t>(k.tolerance >> 16),
                                       static_cast<std::uint8_t>(k.tolerance >> 8),
                                       static_cast<std::uint8_t>(k.tolerance)};
    std::vector<std::uint8_t> pixels(width * height * 4);
    // A fixed start value makes the same picture on each run, so a failure can be repeated. The
    // unsigned product wraps by definition.
    unsigned state = 17;
    for (int i = 0; i < width * height; ++i) {
      state = state * 1103515245u + 12345u;
      // 0, 4 and 5 leave the key colour itself, 1 is the upper end in all channels, 2 and 3 step
      // just outside it in one channel.
      const unsigned pick = (state >> 16) % 6;
      const int channel = static_cast<int>((state >> 24) % 3);
      for (int b = 0; b < 3; ++b) {
        int v = key[b];
        if (pick == 1) v = key[b] + tolerance[b];
        if (pick == 2 && b == channel) v = key[b] + tolerance[b] + 1;
        if (pick == 3 && b == channel) v = key[b] - 1;
        // Clamping can bring a pixel back into the range: for a channel at 255, one above stays
        // 255 and matches. White therefore gets its opaque pixels from pick 3 and black from pick
        // 2.
        pixels[i * 4 + b] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
      }
      // Changing alpha values make sure that the run finder ignores them as the pixel test does.
      pixels[i * 4 + 3] = static_cast<std::uint8_t>(state >> 8);
    }
    const ColourKey colourKey(k.key, k.tolerance);
    // The reference result, built one pixel at a time: skip matching pixels, then extend a run
    // until the next match or the row's end.
    std::vector<PixelRun> expected;
    for (int r = 0; r < height; ++r) {
      int c = 0;
      while (c < width) {
        if (colourKey.Matches(&pixels[(r * width + c) * 4])) {
          ++c;
          continue;
        }
        const int left = c;
        while (c < width && !colourKey.Matches(&pixels[(r * width + c) * 4])) ++c;
        expected.push_back({r, left, c});
      }
    }
    EXPECT_EQ(imaging::FindOpaqueRuns(pixels.data(), width, height, colourKey), expected)
        << std::hex << "key " << k.key;
    // Guards the comparison itself: with more than 18 runs in 6 rows, two nearly empty lists
    // cannot pass as agreement.
    EXPECT_GT(expected.size(), static_cast<std::size_t>(3 * height)) << std::hex << "key " << k.key;
  }
}

}  // namespace
