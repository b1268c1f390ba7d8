#include "imaging/core/colour_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using imaging::ColourKey;
using imaging::PixelRun;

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
  };
  for (const Case& c : cases) {
    const int width = static_cast<int>(c.rows[0].size());
    const int height = static_cast<int>(c.rows.size());
    const std::vector<std::uint8_t> pixels = FromText(c.rows);
    EXPECT_EQ(imaging::FindOpaqueRuns(pixels.data(), width, height, ColourKey(0xFFFFFF, 0x101010)), c.runs)
        << c.rows[0] << " ...";
  }
}

}  // namespace
