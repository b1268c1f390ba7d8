#include "imaging/core/orientation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stored 3 x 2 picture whose pixels are numbered 1-6 (first byte; the others repeat it):
//   1 2 3
//   4 5 6
std::vector<std::uint8_t> Numbered() {
  std::vector<std::uint8_t> p;
  for (std::uint8_t i = 1; i <= 6; ++i) p.insert(p.end(), {i, i, i, i});
  return p;
}

std::vector<int> FirstBytes(const std::vector<std::uint8_t>& pixels) {
  std::vector<int> out;
  for (std::size_t i = 0; i < pixels.size(); i += 4) out.push_back(pixels[i]);
  return out;
}

struct Case {
  int orientation;
  int width;
  int height;
  std::vector<int> upright;  // rows top first
};

TEST(Orientation, EachTagTurnsTheStoredPictureUpright) {
  // Stored row 1 2 3 and column 1 4 land where the tag says: 6 puts the first row on the right
  // and the first column at the top, and so on.
  const Case cases[] = {
      {1, 3, 2, {1, 2, 3, 4, 5, 6}},
      {2, 3, 2, {3, 2, 1, 6, 5, 4}},
      {3, 3, 2, {6, 5, 4, 3, 2, 1}},
      {4, 3, 2, {4, 5, 6, 1, 2, 3}},
      {5, 2, 3, {1, 4, 2, 5, 3, 6}},
      {6, 2, 3, {4, 1, 5, 2, 6, 3}},
      {7, 2, 3, {6, 3, 5, 2, 4, 1}},
      {8, 2, 3, {3, 6, 2, 5, 1, 4}},
      {0, 3, 2, {1, 2, 3, 4, 5, 6}},  // no tag value: as stored
      {9, 3, 2, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    imaging::UprightSize(c.orientation, 3, 2, &w, &h);
    EXPECT_EQ(w, c.width) << "orientation " << c.orientation;
    EXPECT_EQ(h, c.height) << "orientation " << c.orientation;
    std::vector<std::uint8_t> upright(6 * 4, 0);
    imaging::OrientPixels(Numbered().data(), 3, 2, c.orientation, upright.data());
    EXPECT_EQ(FirstBytes(upright), c.upright) << "orientation " << c.orientation;
  }
}

TEST(Orientation, WholePixelsMoveAndRowsOutsideThePictureAreIgnored) {
  const std::vector<std::uint8_t> stored = {10, 20, 30, 40, 50, 60, 70, 80};  // 2 x 1
  std::vector<std::uint8_t> upright(8, 0);
  imaging::OrientPixels(stored.data(), 2, 1, 6, upright.data());
  EXPECT_EQ(upright, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}));
  imaging::OrientPixels(stored.data(), 2, 1, 8, upright.data());
  EXPECT_EQ(upright, (std::vector<std::uint8_t>{50, 60, 70, 80, 10, 20, 30, 40}));
  std::vector<std::uint8_t> untouched(8, 7);
  imaging::PlaceStoredRow(stored.data(), 1, 2, 1, 3, untouched.data());
  imaging::PlaceStoredRow(stored.data(), -1, 2, 1, 3, untouched.data());
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 7));
}

}  // namespace
