// The picture window: decoding, fitting, the frame's shape, the caption and the presentation.
#include "screensaver/picture_window.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <atomic>
#include <thread>

#include "res/screensaver_ids.h"
#include "screensaver/saver_test_support.h"

namespace {

using screensaver::PictureWindow;

// Pictures of known colour are loaded into a picture window, composed into a target area and
// checked pixel by pixel through At. The order is the frame if one is wanted, then LoadPicture,
// then Compose, and after that reading or presenting; tests that present create the window first.
// The later tests leave the pixels aside and look at the memory held after a load, at two threads
// sharing one window, and at a load when no GDI handles are left.
struct Pixel {
  int b, g, r, a;
};

// Row 0 is the top of the composition, and alpha is the fourth byte. The position is not checked
// against the size.
Pixel At(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return Pixel{p[0], p[1], p[2], p[3]};
}

class PictureWindowTest : public ::testing::Test {
 protected:
  testsupport::TempFiles files;
  // Declared after files, so it is destroyed first and has gone before the temporary pictures are
  // cleaned up.
  PictureWindow window;
};

TEST_F(PictureWindowTest, SmallPictureKeepsItsSizeCentredAndTakesTheFrameShape) {
  const std::string red = files.Write("saver_red.bmp", savertest::SolidBmp(400, 300, RGB(255, 0, 0)));
  ASSERT_TRUE(window.LoadFrame(IDR_PICTURE_FRAME));
  // 400 x 300 fits into 832 x 576 without shrinking, so it is centred with its corner at (832 -
  // 400) / 2 = 216 and (576 - 300) / 2 = 138, the position used in the checks below.
  ASSERT_TRUE(window.LoadPicture(red, 1.0, 832, 576));
  EXPECT_EQ(window.PictureWidth(), 400);
  EXPECT_EQ(window.PictureHeight(), 300);
  ASSERT_TRUE(window.Compose(imaging::FitMode::Contain, nullptr));
  int w = 0, h = 0;
  const auto pixels = window.ComposedPixels(&w, &h);
  ASSERT_EQ(w, 832);
  ASSERT_EQ(h, 576);
  const Pixel centre = At(pixels, w, 416, 288);
  EXPECT_EQ(centre.a, 255);
  EXPECT_EQ(centre.r, 254) << "255 x 255 / 256";
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(At(pixels, w, 216, 138).a, 0) << "the frame's corner is transparent";
  EXPECT_EQ(At(pixels, w, 100, 100).a, 0) << "outside the picture";
  EXPECT_EQ(At(pixels, w, 100, 100).r, 0);
  const Pixel rim = At(pixels, w, 216 + 8, 288);  // inside the soft edge
  EXPECT_GT(rim.a, 0);
  EXPECT_LT(rim.a, 255);
  // In premultiplied pixels a colour channel can't exceed alpha; a greater value would show as a
  // bright fringe when the layered window is blended.
  EXPECT_LE(rim.r, rim.a) << "premultiplied";
}

TEST_F(PictureWindowTest, PanoramaShrinksWithoutFrameIsOpaqueAndCaptionOnTop) {
  const std::string wide = files.Write("saver_wide.bmp", savertest::SolidBmp(1664, 576, RGB(0, 0, 255)));
  // Twice as wide as the area, the picture is halved to 832 x 288 and starts at row (576 - 288) /
  // 2 = 144. Rows 144 to 431 therefore belong to it, and the checks take the rows on both sides of
  // each edge.
  ASSERT_TRUE(window.LoadPicture(wide, 1.0, 832, 576));
  const std::string caption = "Urlaub.2008";
  ASSERT_TRUE(window.Compose(imaging::FitMode::Contain, &caption));
  int w = 0, h = 0;
  const auto pixels = window.ComposedPixels(&w, &h);
  EXPECT_EQ(At(pixels, w, 416, 143).a, 0) << "above the 832 x 288 band";
  // Without a frame nothing is multiplied by an alpha value, so blue stays at 255 and does not
  // drop to 254.
  EXPECT_EQ(At(pixels, w, 416, 144).b, 255);
  EXPECT_EQ(At(pixels, w, 416, 144).a, 255) << "system-decoded pictures show opaque without the frame";
  EXPECT_EQ(At(pixels, w, 416, 431).b, 255);
  EXPECT_EQ(At(pixels, w, 416, 432).a, 0);
  int captionPixels = 0;
  // These 30 rows lie far above the picture, so grey pixels here can come from the caption alone.
  // Smoothed edges of the letters have other values and are not counted.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = At(pixels, w, x, y);
      if (p.r == 0xC8 && p.g == 0xC8 && p.b == 0xC8 && p.a == 255) ++captionPixels;
    }
  EXPECT_GT(captionPixels, 20) << "the caption in 0xC8C8C8 at the top";
}

TEST_F(PictureWindowTest, UnreadableFileKeepsThePreviousPicture) {
  const std::string green = files.Write("saver_green.bmp", savertest::SolidBmp(50, 40, RGB(0, 255, 0)));
  const std::string text = files.Write("saver_text.jpg", "no picture at all");
  ASSERT_TRUE(window.LoadPicture(green, 1.0, 200));
  EXPECT_EQ(window.TargetHeight(), 200) << "height 0: same as width";
  // The failed load still takes over the new area and opacity; the picture alone stays as it was,
  // 50 pixels wide.
  EXPECT_FALSE(window.LoadPicture(text, 0.5, 300, 100));
  EXPECT_EQ(window.PictureWidth(), 50);
  EXPECT_EQ(window.TargetWidth(), 300);
  EXPECT_DOUBLE_EQ(window.Opacity(), 0.5);
}

TEST_F(PictureWindowTest, PresentsLayeredAtThePlaceGiven) {
  const std::string red = files.Write("saver_red2.bmp", savertest::SolidBmp(120, 80, RGB(255, 0, 0)));
  ASSERT_TRUE(window.Create(nullptr));
  ASSERT_TRUE(window.Layered());
  ASSERT_TRUE(window.LoadPicture(red, 1.0, 300, 200));
  window.Render(imaging::FitMode::Contain, nullptr);
  ASSERT_TRUE(window.Compose(imaging::FitMode::Contain, nullptr));
  window.PresentAt(POINT{40, 60});
  // The window takes the size of the target area, 300 x 200, and not that of the 120 x 80 picture
  // inside it.
  const RECT r = window.WindowRect();
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_TRUE(window.ExStyle() & WS_EX_LAYERED);
}

// The current working set, not the peak: memory the decoder has used and given back must not count
// against the picture.
std::size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

TEST_F(PictureWindowTest, ADecodedPngIsNotKeptBesideItsPicture) {
  // 4000 x 3000 pixels: 48 MB as a picture, 48 MB more if the decoder's copy stayed.
  const std::size_t pictureBytes = 4000u * 3000u * 4u;
  const std::size_t before = WorkingSet();
  ASSERT_TRUE(window.LoadPicture(GLIMMERFALL_FIXTURES "/screensaver/plain_4000x3000.png", 1.0, 832, 576));
  ASSERT_EQ(window.PictureWidth(), 4000);
  const std::size_t held = WorkingSet() - before;
  // The limit of 72 MB lies between the picture alone (48 MB) and the picture with a second copy
  // (96 MB). The lower limit below guards against a measurement that missed the picture
  // altogether.
  EXPECT_LT(held, pictureBytes * 3 / 2) << held / 1048576 << " MB held for a " << pictureBytes / 1048576 << " MB picture";
  EXPECT_GT(held, pictureBytes / 2) << "the picture itself";
}

TEST_F(PictureWindowTest, APublishedCompositionIsHeldByNoOtherDrawingContext) {
  const std::string red = files.Write("saver_red3.bmp", savertest::SolidBmp(64, 48, RGB(255, 0, 0)));
  ASSERT_TRUE(window.Create(nullptr));
  ASSERT_TRUE(window.LoadPicture(red, 1.0, 96, 64));
  // One composition is made before the thread starts, so that the first Present already has
  // something to show.
  ASSERT_TRUE(window.Compose(imaging::FitMode::Contain, nullptr));
  // The slideshow thread composes while the window's thread shows: every showing must find
  // the published composition free to be drawn from.
  std::atomic<bool> done{false};
  std::thread composer([&] {
    for (int i = 0; i < 1500; ++i) window.Compose(imaging::FitMode::Contain, nullptr);
    done = true;
  });
  int shown = 0, failed = 0;
  while (!done) {
    // GDI lets a bitmap be selected into one device context at a time. A composition still
    // selected where it was drawn could not be selected here for showing, and would be counted as
    // failed.
    if (window.Present()) ++shown;
    else ++failed;
  }
  composer.join();
  EXPECT_EQ(failed, 0) << shown << " shown";
  // Without this the test would also pass if the composer had finished before a single showing
  // took place.
  EXPECT_GT(shown, 0);
}

// Takes GDI handles until the process has none left, so that no bitmap can be made; gives them
// back when it goes.
class NoGdiHandlesLeft {
 public:
  NoGdiHandlesLeft() {
    // The count is just a ceiling that ends the loop should the handles never run out; normally
    // the first failed CreateBitmap ends it.
    for (int i = 0; i < 200000; ++i) {
      HBITMAP b = ::CreateBitmap(1, 1, 1, 1, nullptr);
      if (!b) break;
      taken_.push_back(b);
    }
  }
  ~NoGdiHandlesLeft() {
    for (HBITMAP b : taken_) ::DeleteObject(b);
  }
  std::size_t Taken() const { return taken_.size(); }

 private:
  std::vector<HBITMAP> taken_;
};

// The message boxes a thread shows.
HWND BoxOfThread(DWORD thread) {
  // #32770 is the window class of dialogs, which message boxes share. The search stops at the
  // first such window; the result is null if the thread has none.
  HWND found = nullptr;
  ::EnumThreadWindows(
      thread,
      [](HWND w, LPARAM out) -> BOOL {
        char name[16] = {};
        ::GetClassNameA(w, name, sizeof name);
        if (std::string(name) != "#32770") return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(PictureWindowTest, ABitmapThatCannotBeMadeOnTheSlideshowThreadAsksNothing) {
  const std::string png = GLIMMERFALL_FIXTURES "/snow/ring_48x48.png";
  // The window has to be made while GDI handles are still to be had.
  ASSERT_TRUE(window.Create(nullptr));
  std::atomic<bool> done{false};
  std::atomic<DWORD> threadId{0};
  bool loaded = true;
  std::thread slideshow;
  HWND box = nullptr;
  {
    // The handles stay taken until the slideshow thread has been joined at the end of this block,
    // and are given back before the results are checked.
    NoGdiHandlesLeft none;
    ASSERT_GT(none.Taken(), 0u);
    slideshow = std::thread([&] {
      threadId = ::GetCurrentThreadId();
      // loaded is a plain bool: the main thread reads it after the join. It starts as true, so the
      // check fails unless the load really reports false.
      loaded = window.LoadPicture(png, 1.0, 96, 64);
      done = true;
    });
    const DWORD start = ::GetTickCount();
    while (!done && ::GetTickCount() - start < 3000) ::Sleep(20);
    // A load still unfinished after three seconds is taken to be waiting on a message box. The box
    // must be closed here, or the join below would wait for ever.
    if (!done) {
      box = BoxOfThread(threadId);
      if (box) ::PostMessageA(box, WM_COMMAND, IDOK, 0);  // let the thread go on
    }
    slideshow.join();
  }
  EXPECT_EQ(box, nullptr) << "a message box waited on the slideshow thread";
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(window.HasPicture());
}

}  // namespace
