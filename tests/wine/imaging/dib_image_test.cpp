// DibImage on real DIB sections: pixels in and out, the rotation cache, masking and copying.
#include "imaging/dib_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/handles.h"
#include "imaging/core/premultiply.h"
#include "imaging/core/rotation.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// Puts DibImage through creation, rotation, masking and copying, and compares its bytes with those
// of the imaging core functions or with worked values. The pictures are pseudo-random but
// repeatable, so the same size and seed rebuild the expected bytes at any time. BitsOf reads a
// bitmap through GDI, which also reaches the rotated bitmap. Where caching matters the tests
// compare bitmap handles: a kept handle means that nothing was rendered again.
Buffer Picture(int width, int height, unsigned seed) {
  Buffer pixels(imaging::PixelBufferSize(width, height));
  unsigned state = seed;
  for (std::uint8_t& byte : pixels) {
    state = state * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  // A step of 20 bytes is five pixels, so pixels 0, 5, 10 and so on become fully transparent and
  // the alpha of 0 is covered too.
  for (std::size_t i = 3; i < pixels.size(); i += 20) pixels[i] = 0;
  return pixels;
}

// Every byte of a bitmap, top-down, as GDI reports it.
Buffer BitsOf(HBITMAP bitmap) {
  BITMAP info{};
  // A handle that is not a bitmap gives an empty buffer.
  if (::GetObjectA(bitmap, sizeof info, &info) != sizeof info) return {};
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks GetDIBits for the top row first, however the bitmap itself is stored.
  header.bmiHeader.biHeight = -std::abs(info.bmHeight);
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  Buffer out(imaging::PixelBufferSize(info.bmWidth, std::abs(info.bmHeight)));
  fw::WindowDC screen(nullptr);
  ::GetDIBits(screen.Get(), bitmap, 0, std::abs(info.bmHeight), out.data(), &header, DIB_RGB_COLORS);
  return out;
}

TEST(DibImage, NewImageIsEmpty) {
  imaging::DibImage image;
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Rotated(), nullptr);
  // -1 stands for "nothing cached", as 0 is a valid angle.
  EXPECT_EQ(image.CachedAngle(), -1);
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Angle(), 0);
  EXPECT_EQ(image.FillColour(), 0u);
  EXPECT_FALSE(image.Interpolate());
  EXPECT_TRUE(image.ReadPixels().empty());
  EXPECT_FALSE(image.RenderRotated(true));
}

TEST(DibImage, PixelsSurviveCreateAndRead) {
  for (bool premultiply : {false, true}) {
    const Buffer original = Picture(5, 3, 11);
    // Creation may change the buffer it is given, so the original is kept apart to work out the
    // expected bytes.
    Buffer callers = original;
    imaging::DibImage image;
    ASSERT_TRUE(image.CreateFromPixels(5, 3, callers.data(), premultiply));
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    Buffer expected = original;
    if (premultiply) imaging::PremultiplyPixels(expected.data(), 5, 3);
    EXPECT_EQ(callers, expected) << "the caller's buffer is premultiplied in place";
    EXPECT_EQ(image.ReadPixels(), expected) << (premultiply ? "premultiplied" : "as given");
    // The bitmap is a real 32-bit DIB section.
    DIBSECTION section{};
    // GetObjectA fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size.
    ASSERT_EQ(::GetObjectA(image.Source(), sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biSize, 40u);
    EXPECT_EQ(section.dsBmih.biBitCount, 32);
    EXPECT_EQ(section.dsBmih.biPlanes, 1);
    EXPECT_EQ(section.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
  }
}

TEST(DibImage, CreateThatCannotMakeItsBitmapKeepsThePreviousPicture) {
  struct Case {
    int width, height;
  } cases[] = {{0, 5}, {60000, 60000}};  // no size, and 14 GB
  for (const Case& c : cases) {
    Buffer pixels = Picture(5, 3, 11);
    imaging::DibImage image;
    ASSERT_TRUE(image.CreateFromPixels(5, 3, pixels.data(), false));
    // The handle, the size and the pixels must all survive together. A new size beside the old
    // bitmap would make later reads run past its memory.
    const HBITMAP before = image.Source();
    EXPECT_FALSE(image.CreateFromPixels(c.width, c.height, nullptr, false)) << c.width;
    EXPECT_EQ(image.Source(), before) << c.width;
    EXPECT_EQ(image.Width(), 5) << c.width;
    EXPECT_EQ(image.Height(), 3) << c.width;
    // The same seed rebuilds the bytes that the image was created from.
    EXPECT_EQ(image.ReadPixels(), Picture(5, 3, 11)) << c.width;
    EXPECT_TRUE(image.RenderRotated(false)) << c.width;
  }
}

TEST(DibImage, RotationIsCachedByTheAngleAsPassed) {
  Buffer pixels = Picture(9, 7, 5);
  imaging::DibImage image;
  ASSERT_TRUE(image.CreateFromPixels(9, 7, pixels.data(), false));
  image.SetAngle(30, true);
  ASSERT_TRUE(image.RenderRotated(false));
  const HBITMAP first = image.Rotated();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(image.CachedAngle(), 30);

  image.SetAngle(30, true);
  EXPECT_TRUE(image.RenderRotated(false));
  EXPECT_EQ(image.Rotated(), first) << "same angle: no new bitmap";

  EXPECT_TRUE(image.RenderRotated(true));
  const HBITMAP forced = image.Rotated();
  EXPECT_NE(forced, first) << "forced rendering makes a new bitmap";

  // Even identical pixels count as a new picture: creation resets the cached angle, so the next
  // rendering cannot return the old rotation.
  ASSERT_TRUE(image.CreateFromPixels(9, 7, pixels.data(), false));
  EXPECT_EQ(image.CachedAngle(), -1);
  EXPECT_TRUE(image.RenderRotated(false));
  EXPECT_NE(image.Rotated(), forced) << "new pixels: rendered anew";

  // The cache compares the degrees as they were passed, not the direction they stand for. 0 and
  // 360 give the same pixels, yet the second request renders a new bitmap.
  image.SetAngle(0, false);
  ASSERT_TRUE(image.RenderRotated(false));
  const HBITMAP atZero = image.Rotated();
  image.SetAngle(360, false);
  ASSERT_TRUE(image.RenderRotated(false));
  EXPECT_NE(image.Rotated(), atZero) << "360 is another request than 0";
  EXPECT_EQ(BitsOf(image.Rotated()), pixels) << "360 degrees is an exact copy";
}

TEST(DibImage, RotatedBitmapHoldsTheRotation) {
  const Buffer pixels = Picture(9, 7, 8);
  struct Case {
    int degrees;
    bool interpolate;
    int sameAs;
  };
  // sameAs is the equivalent angle within one turn: -90 + 360 = 270, and 720 - 2 * 360 = 0.
  const Case cases[] = {{45, true, 45}, {137, false, 137}, {-90, true, 270}, {720, true, 0}};
  for (const Case& c : cases) {
    Buffer input = pixels;
    imaging::DibImage image;
    ASSERT_TRUE(image.CreateFromPixels(9, 7, input.data(), false));
    image.SetAngle(c.degrees, c.interpolate);
    ASSERT_TRUE(image.RenderRotated(false));
    Buffer expected(pixels.size());
    // The expected bytes come from the core function at the equivalent angle, so this checks both
    // the reduction to one turn and the way the pixels get into the bitmap.
    imaging::RotatePixels(pixels.data(), 9, 7, imaging::AngleToRadians(c.sameAs), c.interpolate, 0, expected.data());
    EXPECT_EQ(BitsOf(image.Rotated()), expected) << c.degrees << " degrees";
    EXPECT_EQ(image.Radians(), imaging::AngleToRadians(c.sameAs));
  }
}

TEST(DibImage, ClearDeletesBothBitmapsAndTheCache) {
  Buffer pixels = Picture(4, 4, 2);
  imaging::DibImage image;
  ASSERT_TRUE(image.CreateFromPixels(4, 4, pixels.data(), false));
  image.SetAngle(10, false);
  ASSERT_TRUE(image.RenderRotated(false));
  // Both handles are saved before Clear, because GetObjectType answers 0 for a deleted object and
  // so shows that GDI has really released them.
  const HBITMAP source = image.Source();
  const HBITMAP rotated = image.Rotated();
  image.Clear();
  EXPECT_EQ(image.Source(), nullptr);
  EXPECT_EQ(image.Rotated(), nullptr);
  EXPECT_EQ(::GetObjectType(source), 0u);
  EXPECT_EQ(::GetObjectType(rotated), 0u);
  EXPECT_FALSE(image.RenderRotated(false)) << "nothing to show: no claim of a cached rotation";
}

TEST(DibImage, OpaqueMaskLowersColourTo254AndSetsAlpha) {
  Buffer white(imaging::PixelBufferSize(4, 3), 255);
  // The alpha starts at 17, so the 255 expected later can only come from the mask.
  for (std::size_t i = 3; i < white.size(); i += 4) white[i] = 17;
  Buffer opaque(imaging::PixelBufferSize(4, 3), 255);
  imaging::DibImage image;
  imaging::DibImage mask;
  ASSERT_TRUE(image.CreateFromPixels(4, 3, white.data(), false));
  ASSERT_TRUE(mask.CreateFromPixels(4, 3, opaque.data(), false));
  image.SetAngle(20, false);
  ASSERT_TRUE(image.RenderRotated(false));
  const HBITMAP rotated = image.Rotated();
  image.ApplyMask(mask);
  const Buffer result = image.ReadPixels();
  ASSERT_EQ(result.size(), white.size());
  for (std::size_t i = 0; i < result.size(); i += 4) {
    // Full colour under a full mask loses one step, in line with 255 * 255 / 256 = 254 in whole
    // numbers.
    EXPECT_EQ(result[i], 254);
    EXPECT_EQ(result[i + 2], 254);
    EXPECT_EQ(result[i + 3], 255);
  }
  EXPECT_EQ(image.CachedAngle(), 20) << "masking leaves the cache alone";
  // The source pixels have changed, but the cached angle still matches, so the earlier bitmap is
  // returned. A caller who wants to see the mask in the rotation has to force the rendering.
  EXPECT_TRUE(image.RenderRotated(false));
  EXPECT_EQ(image.Rotated(), rotated);
}

TEST(DibImage, MaskIsStretchedToTheImage) {
  Buffer pixels(imaging::PixelBufferSize(6, 4), 200);
  // A single mask pixel with black colour and half alpha has to cover all 24 image pixels. The
  // result shows that its alpha counts and its colour does not: 200 * 128 / 256 = 100.
  Buffer half = {0, 0, 0, 128};
  imaging::DibImage image;
  imaging::DibImage mask;
  ASSERT_TRUE(image.CreateFromPixels(6, 4, pixels.data(), false));
  ASSERT_TRUE(mask.CreateFromPixels(1, 1, half.data(), false));
  image.ApplyMask(mask);
  const Buffer result = image.ReadPixels();
  for (std::size_t i = 0; i < result.size(); i += 4) {
    ASSERT_EQ(result[i], 100) << "pixel " << i / 4;
    ASSERT_EQ(result[i + 3], 128) << "pixel " << i / 4;
  }
}

TEST(DibImage, CopyFromBitmapTakesThePixelsAndKeepsTheOldWhenUnreadable) {
  const Buffer pixels = Picture(5, 4, 21);
  for (bool bottomUp : {false, true}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 5;
    info.bmiHeader.biHeight = bottomUp ? 4 : -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    fw::Bitmap other(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(other);
    for (int r = 0; r < 4; ++r) {
      // In a bottom-up bitmap the top row is stored last, so row 0 goes to position 3. Each row
      // takes 5 * 4 = 20 bytes.
      const int stored = bottomUp ? 3 - r : r;
      std::memcpy(static_cast<std::uint8_t*>(bits) + stored * 20, pixels.data() + r * 20, 20);
    }
    // The caller may still hold the bitmap in a device context.
    fw::MemoryDC dc;
    // The bitmap stays selected during the copy, which therefore has to work without selecting it
    // into a second device context.
    fw::SelectGuard selected(dc.Get(), other.Get());

    imaging::DibImage image;
    image.SetAngle(0, false);
    ASSERT_TRUE(image.CopyFromBitmap(other.Get(), 5, 4));
    EXPECT_EQ(image.ReadPixels(), pixels) << (bottomUp ? "bottom-up" : "top-down");
    EXPECT_EQ(image.CachedAngle(), -1);

    const HBITMAP kept = image.Source();
    // The size passed here differs on purpose: a failed copy must not leave 7 by 7 beside the old
    // 5 by 4 bitmap.
    EXPECT_FALSE(image.CopyFromBitmap(nullptr, 7, 7));
    EXPECT_EQ(image.Source(), kept);
    EXPECT_EQ(image.Width(), 5) << "the size stays with the bitmap that has it";
    EXPECT_EQ(image.ReadPixels(), pixels);
  }
}

TEST(DibImage, CopyFromBitmapConvertsOtherFormats) {
  fw::WindowDC screen(nullptr);
  // This bitmap takes the screen's own format and is not a DIB section, so its pixels have to be
  // converted, not just copied from memory.
  fw::Bitmap other(::CreateCompatibleBitmap(screen.Get(), 3, 2));
  ASSERT_TRUE(other);
  {
    fw::MemoryDC dc(screen.Get());
    fw::SelectGuard selected(dc.Get(), other.Get());
    RECT all{0, 0, 3, 2};
    imaging::FillSolid(dc.Get(), all, RGB(0x10, 0x20, 0x30));
  }
  imaging::DibImage image;
  ASSERT_TRUE(image.CopyFromBitmap(other.Get(), 3, 2));
  const Buffer result = image.ReadPixels();
  ASSERT_EQ(result.size(), 24u);
  // The bytes lie in the order blue, green, red, so the last argument of RGB comes first.
  EXPECT_EQ(result[0], 0x30);
  EXPECT_EQ(result[1], 0x20);
  EXPECT_EQ(result[2], 0x10);
}

}  // namespace
