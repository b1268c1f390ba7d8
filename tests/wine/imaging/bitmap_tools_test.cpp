// The free GDI helpers: solid fills in 32-bit DIBs, plain copies, premultiplication by a
// bitmap's size and colour-key regions.
#include "imaging/bitmap_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "imaging/core/pixel_format.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// Checks drawing and region results pixel by pixel and rectangle by rectangle. Dib gives direct
// access to the memory behind a bitmap, which is why tests call GdiFlush before they read what GDI
// has drawn there. For regions, FromText turns rows of characters into a bitmap,
// RegionFromColourKey keeps whatever differs from the key, and RectsOf lists the resulting
// rectangles for comparison.
struct Dib {
  Dib(int w, int h, std::uint8_t fill) : width(w), height(h), bitmap(fw::CreateDib32(w, h, &raw)) {
    std::memset(raw, fill, imaging::PixelBufferSize(w, h));
  }
  // Rows of 32-bit pixels need no padding, so the offset is simple: in a bitmap 6 wide, column 4
  // of row 2 starts at byte (2 * 6 + 4) * 4 = 64.
  std::uint8_t* At(int c, int r) { return static_cast<std::uint8_t*>(raw) + (r * width + c) * 4; }
  int width;
  int height;
  // Must stay declared before bitmap. Members are initialised in this order, so with the two
  // swapped this null would overwrite the address that CreateDib32 had stored.
  void* raw = nullptr;
  fw::Bitmap bitmap;
};

TEST(FillSolid, WritesTheColourBytesAndKeepsAlphaZero) {
  struct Case {
    COLORREF colour;
    std::uint8_t bgra[4];
  };
  // A COLORREF holds blue in its third byte and red in its lowest, so 0x00336699 appears in memory
  // as blue 0x33, green 0x66, red 0x99.
  const Case cases[] = {{0x00000000, {0, 0, 0, 0}}, {0x00336699, {0x33, 0x66, 0x99, 0}}};
  for (const Case& c : cases) {
    // The 0xFF background makes a written alpha of 0 distinguishable from a pixel that was not
    // touched.
    Dib dib(6, 5, 0xFF);
    fw::MemoryDC dc;
    fw::SelectGuard selected(dc.Get(), dib.bitmap.Get());
    ::SetBkColor(dc.Get(), RGB(1, 2, 3));
    // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2 are filled.
    imaging::FillSolid(dc.Get(), RECT{1, 1, 4, 3}, c.colour);
    ::GdiFlush();
    EXPECT_EQ(::GetBkColor(dc.Get()), RGB(1, 2, 3)) << "background colour restored";
    for (int r = 0; r < 5; ++r) {
      for (int col = 0; col < 6; ++col) {
        const bool inside = col >= 1 && col < 4 && r >= 1 && r < 3;
        for (int b = 0; b < 4; ++b)
          EXPECT_EQ(dib.At(col, r)[b], inside ? c.bgra[b] : 0xFF) << std::hex << c.colour << " at " << col << "," << r;
      }
    }
  }
}

TEST(BlitNative, CopiesTheWholeBitmapAtItsOwnSize) {
  Dib picture(3, 2, 0);
  for (int i = 0; i < 6; ++i) {
    std::uint8_t* p = picture.At(i % 3, i / 3);
    // Each pixel and each channel gets its own value, so a shifted copy or swapped channels would
    // show.
    p[0] = static_cast<std::uint8_t>(10 + i);
    p[1] = static_cast<std::uint8_t>(20 + i);
    p[2] = static_cast<std::uint8_t>(30 + i);
  }
  Dib target(8, 8, 0xAA);
  fw::MemoryDC dc;
  fw::SelectGuard selected(dc.Get(), target.bitmap.Get());
  imaging::BlitNative(picture.bitmap.Get(), dc.Get(), 2, 3);
  ::GdiFlush();
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool inside = c >= 2 && c < 5 && r >= 3 && r < 5;
      const std::uint8_t* p = target.At(c, r);
      if (inside) {
        const std::uint8_t* s = picture.At(c - 2, r - 3);
        // Compares the three colour bytes only; the alpha byte is left open.
        EXPECT_EQ(std::memcmp(p, s, 3), 0) << "at " << c << "," << r;
      } else {
        EXPECT_EQ(p[0], 0xAA) << "at " << c << "," << r;
      }
    }
  }
}

TEST(PremultiplyAlpha, UsesTheBitmapsSize) {
  Dib bitmap(2, 2, 0);
  // Five pixels for a bitmap of four: the last one shows that the bitmap's size, not the buffer,
  // sets the limit.
  Buffer pixels(5 * 4, 200);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 128;
  imaging::PremultiplyAlpha(bitmap.bitmap.Get(), pixels.data());
  // 200 * 128 / 255 is about 100.4, which is stored as 100.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i * 4], 100) << "pixel " << i;
  EXPECT_EQ(pixels[16], 200) << "beyond the bitmap's size";
}

// '.' is white (the key), any other letter a colour.
fw::Bitmap FromText(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the others must be no
  // shorter.
  const int w = static_cast<int>(rows[0].size());
  const int h = static_cast<int>(rows.size());
  void* bits = nullptr;
  fw::Bitmap bitmap(fw::CreateDib32(w, h, &bits));
  auto* p = static_cast<std::uint8_t*>(bits);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      // A letter becomes a grey of its own character code, such as 65 for 'A', which is far below
      // the white key.
      const std::uint8_t v = rows[r][c] == '.' ? 255 : static_cast<std::uint8_t>(rows[r][c]);
      std::uint8_t* px = p + (r * w + c) * 4;
      px[0] = px[1] = px[2] = v;
      px[3] = 0;
    }
  return bitmap;
}

std::vector<RECT> RectsOf(HRGN region) {
  // The first call only asks for the size. The data is a header followed by its rectangles, and a
  // failure gives the same empty list as an empty region.
  const DWORD bytes = ::GetRegionData(region, 0, nullptr);
  std::vector<std::uint8_t> data(bytes);
  if (!bytes || !::GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(data.data()))) return {};
  const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
  const auto* rects = reinterpret_cast<const RECT*>(data.data() + header->dwSize);
  return std::vector<RECT>(rects, rects + header->nCount);
}

TEST(RegionFromColourKey, RectanglesAreExactlyTheRuns) {
  // Neighbouring rows differ, so that GDI has no bands to merge.
  fw::Bitmap bitmap = FromText({
      "..AA..BB..",
      "A........C",
      "..........",
      ".DDDDDDDD.",
      "E.E.E.E.E.",
  });
  // White plus the tolerance passes 255 in each channel. A sum that wrapped round to 0x0F would
  // put white outside the key's range.
  fw::Region region(imaging::RegionFromColourKey(bitmap.Get(), 0xFFFFFF, 0x101010));
  ASSERT_TRUE(region);
  // Right edges are exclusive, so "AA" in columns 2 and 3 of row 0 is {2, 0, 4, 1}. The list runs
  // from top to bottom and from left to right, the order in which a region stores its rectangles.
  const RECT expected[] = {{2, 0, 4, 1}, {6, 0, 8, 1}, {0, 1, 1, 2}, {9, 1, 10, 2}, {1, 3, 9, 4},
                           {0, 4, 1, 5}, {2, 4, 3, 5}, {4, 4, 5, 5}, {6, 4, 7, 5}, {8, 4, 9, 5}};
  const std::vector<RECT> rects = RectsOf(region.Get());
  ASSERT_EQ(rects.size(), std::size(expected));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_TRUE(::EqualRect(&rects[i], &expected[i]))
        << "rectangle " << i << ": " << rects[i].left << "," << rects[i].top << "," << rects[i].right << ","
        << rects[i].bottom;
  }
}

TEST(RegionFromColourKey, ToleranceWidensTheKeyUpward) {
  fw::Bitmap bitmap = FromText({"\xF0\xF5\xFF\xEF"});
  fw::Region region(imaging::RegionFromColourKey(bitmap.Get(), 0xF0F0F0, 0x0A0A0A));
  const std::vector<RECT> rects = RectsOf(region.Get());
  // 0xF0 and 0xF5 are in [0xF0, 0xFA]; 0xFF and 0xEF are not.
  ASSERT_EQ(rects.size(), 1u);
  // The two pixels outside the range are neighbours, in columns 2 and 3, and form a single run.
  const RECT expected{2, 0, 4, 1};
  EXPECT_TRUE(::EqualRect(&rects[0], &expected));
}

TEST(RegionFromColourKey, AllKeyGivesAnEmptyRegionAndNoBitmapNone) {
  fw::Bitmap bitmap = FromText({"....", "...."});
  fw::Region region(imaging::RegionFromColourKey(bitmap.Get(), 0xFFFFFF, 0x101010));
  ASSERT_TRUE(region);
  RECT box{};
  // An empty region is still a valid handle, whereas a missing bitmap gives null. Callers can tell
  // the two apart.
  EXPECT_EQ(::GetRgnBox(region.Get(), &box), NULLREGION);
  EXPECT_EQ(imaging::RegionFromColourKey(nullptr, 0xFFFFFF, 0x101010), nullptr);
}

TEST(RegionFromColourKey, ManyRunsGiveTheSameRegionAsOneBatch) {
  // A checkerboard of 2400 one-pixel runs.
  const int w = 160;
  const int h = 30;
  std::vector<std::string> rows(h, std::string(w, '.'));
  std::vector<imaging::PixelRun> runs;
  for (int r = 0; r < h; ++r)
    for (int c = r % 2; c < w; c += 2) {
      // Odd rows start one column later, which gives 80 runs in each of the 30 rows.
      rows[r][c] = 'x';
      runs.push_back({r, c, c + 1});
    }
  // Without more runs than one batch holds, the joining of batches would not be exercised.
  ASSERT_GT(runs.size(), imaging::kRegionBatch);
  fw::Bitmap bitmap = FromText(rows);
  fw::Region batched(imaging::RegionFromColourKey(bitmap.Get(), 0xFFFFFF, 0x101010));
  // With the batch size set to the number of runs, everything goes into one batch, which serves as
  // the reference.
  fw::Region whole(imaging::RegionFromRuns(runs, runs.size()));
  ASSERT_TRUE(batched);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(::EqualRgn(batched.Get(), whole.Get()));
  // The shifted rows keep GDI from merging rectangles, so each run remains one of its own.
  EXPECT_EQ(RectsOf(batched.Get()).size(), runs.size());
}

TEST(RegionFromColourKey, ReadsBitmapsOfTheScreenFormat) {
  fw::WindowDC screen(nullptr);
  fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 8, 6));
  ASSERT_TRUE(bitmap);
  {
    // The block deselects the bitmap before the region is made, since GetDIBits requires a bitmap
    // that is not selected into a device context.
    fw::MemoryDC dc(screen.Get());
    fw::SelectGuard selected(dc.Get(), bitmap.Get());
    imaging::FillSolid(dc.Get(), RECT{0, 0, 8, 6}, RGB(255, 255, 255));
    imaging::FillSolid(dc.Get(), RECT{2, 1, 5, 4}, RGB(0, 0, 0));
  }
  fw::Region region(imaging::RegionFromColourKey(bitmap.Get(), 0xFFFFFF, 0x101010));
  fw::Region expected(::CreateRectRgn(2, 1, 5, 4));
  ASSERT_TRUE(region);
  EXPECT_TRUE(::EqualRgn(region.Get(), expected.Get()));
}

}  // namespace
