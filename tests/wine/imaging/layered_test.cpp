/*
 * Exercises the layered-window helpers on a live desktop and compares the results with what the
 * window manager and the screen report. The alpha test reads attributes back from a window, and
 * the offset test runs a separate program and reads its output file. The blending test puts two
 * sprites over a coloured backdrop by different routes, then pumps messages until sampled screen
 * pixels match. In that test window classes are declared before the windows that use them, because
 * destruction runs in reverse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/window_ref.h"
#include "imaging/layered.h"
#include "support/pump.h"

namespace {

// Created without WS_VISIBLE, so the window stays hidden until a test shows it. WS_EX_TOOLWINDOW
// keeps it off the taskbar.
fw::OwnedWindow PopupWindow(const char* className, DWORD exStyle, int x, int y, int width, int height) {
  return fw::OwnedWindow(::CreateWindowExA(exStyle | WS_EX_TOOLWINDOW, className, "", WS_POPUP, x, y, width, height,
                                           nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
}

TEST(Layered, AvailableOnATrueColourScreen) {
  fw::WindowDC screen(nullptr);
  ASSERT_GE(::GetDeviceCaps(screen.Get(), BITSPIXEL), 16);
  EXPECT_TRUE(imaging::LayeredAvailable());
}

TEST(Layered, WindowAlphaPercent) {
  const struct {
    int percent;
    // Five percent of 255 would be 12, yet 25 is expected, so low percentages are raised. At the
    // top, 100 percent gives 254, not 255.
    BYTE alpha;
  } cases[] = {{5, 25}, {50, 127}, {100, 254}};
  for (const auto& c : cases) {
    fw::OwnedWindow window = PopupWindow("STATIC", 0, 0, 0, 20, 20);
    imaging::SetWindowAlphaPercent(window.Hwnd(), c.percent, RGB(255, 0, 255));
    // The window was created without this style, so the bit can only come from the call under
    // test.
    EXPECT_TRUE(window.ExStyle() & WS_EX_LAYERED);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    // This succeeds only for windows set up through SetLayeredWindowAttributes; one fed by
    // UpdateLayeredWindow would fail here.
    ASSERT_TRUE(::GetLayeredWindowAttributes(window.Hwnd(), &key, &alpha, &flags)) << c.percent;
    EXPECT_EQ(alpha, c.alpha) << c.percent;
    EXPECT_EQ(key, RGB(255, 0, 255)) << c.percent;
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA)) << c.percent;
  }
}

// The positions build up within a process, so they are measured in a child process. Sprites made
// by other tests in this one cannot shift the numbers.
TEST(Layered, SpritesOfAFreshProcessLandFurtherOffScreenEachTime) {
  const char* folder = std::getenv("GLIMMERFALL_BUILD_DIR");
  ASSERT_NE(folder, nullptr);
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string out = std::string(temp) + "glimmerfall_layered_probe.txt";
  std::string command = std::string("\"") + folder + "\\layered_offset_probe.exe\" " + out;
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  fw::Handle processHandle(process.hProcess), threadHandle(process.hThread);
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  // Starts at a nonzero value so that a failed GetExitCodeProcess does not pass for exit code 0.
  DWORD code = 99;
  ::GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u);

  std::string text;
  // Text mode turns \r\n into \n, which the comparison below relies on. If the file is missing,
  // text stays empty and the comparison fails.
  if (std::FILE* f = std::fopen(out.c_str(), "r")) {
    char buffer[128] = {};
    text.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, f));
    std::fclose(f);
  }
  ::DeleteFileA(out.c_str());
  // One line per sprite: the second lies another 22 pixels out on both axes.
  EXPECT_EQ(text, "-22 -22\n-44 -44\n");
}

// Registers a window class for the duration of a test.
class WindowClass {
 public:
  WindowClass(const char* name, HBRUSH background) : name_(name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.hbrBackground = background;
    ::RegisterClassA(&wc);
  }
  // Unregistering fails while a window of the class still exists, so such windows must be
  // destroyed before this object.
  ~WindowClass() { ::UnregisterClassA(name_, ::GetModuleHandleA(nullptr)); }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

 private:
  // Not copied: the string must stay valid until the destructor has used it. The callers pass
  // literals.
  const char* name_;
};

// What the screen shows at (x, y), as 0x00RRGGBB.
std::uint32_t ScreenPixel(int x, int y) {
  fw::WindowDC screen(nullptr);
  void* bits = nullptr;
  fw::Bitmap one(fw::CreateDib32(1, 1, &bits, screen.Get()));
  fw::MemoryDC memory(screen.Get());
  {
    // CAPTUREBLT makes the copy include layered windows lying over the screen; without it the
    // sprites could be missing from the sample.
    fw::SelectGuard select(memory.Get(), one.Get());
    ::BitBlt(memory.Get(), 0, 0, 1, 1, screen.Get(), x, y, SRCCOPY | CAPTUREBLT);
  }
  ::GdiFlush();
  // The flush before this line finishes batched GDI drawing, so the memory holds the copied pixel.
  // The mask drops the top byte, which carries no colour.
  return *static_cast<const std::uint32_t*>(bits) & 0xFFFFFFu;
}

// Compares channel by channel, with the tolerance inclusive. For example, 0x00807F and 0x008000
// differ by 127 in the lowest channel and fail at tolerance 3.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Three bands in the program's format: opaque red, white at alpha 0, green at alpha 128.
std::vector<std::uint8_t> SpritePixels(int side) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * side + x) * 4];
      if (x < side / 3) {
        p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
      } else if (x < 2 * side / 3) {
        // Full white under alpha 0 is a deliberate trap: blended without premultiplying, it would
        // add white to the backdrop instead of vanishing.
        p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 0;
      } else {
        p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 128;
      }
    }
  }
  return pixels;
}

TEST(Layered, ShownPixelsBlendOverWhatIsBelow) {
  fw::Brush blue(::CreateSolidBrush(RGB(0, 0, 255)));
  WindowClass backdropClass("GlimmerfallTestBackdrop", blue.Get());
  WindowClass spriteClass("GlimmerfallTestSprite", nullptr);
  fw::OwnedWindow backdrop = PopupWindow("GlimmerfallTestBackdrop", 0, 200, 200, 240, 200);
  ::ShowWindow(backdrop.Hwnd(), SW_SHOWNOACTIVATE);
  ::UpdateWindow(backdrop.Hwnd());

  // Divisible by three, so each band is 14 pixels wide. The samples below lie 5, 20 and 35 pixels
  // from a sprite's left edge, well inside their bands.
  constexpr int kSide = 42;
  // One sprite through Present and a move, as the flakes do; one through PresentFromDC.
  fw::OwnedWindow moved = PopupWindow("GlimmerfallTestSprite", WS_EX_TOPMOST, 0, 0, kSide, kSide);
  imaging::LayeredSprite first;
  std::vector<std::uint8_t> pixels = SpritePixels(kSide);
  ASSERT_TRUE(first.SetPixels(kSide, kSide, pixels.data()));
  // The pixels are handed over while the window is still hidden at (0, 0). The next call moves and
  // shows it without supplying them again.
  first.Present(moved.Hwnd(), 255);
  ::SetWindowPos(moved.Hwnd(), HWND_TOPMOST, 240, 220, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);

  fw::OwnedWindow placed = PopupWindow("GlimmerfallTestSprite", WS_EX_TOPMOST, 0, 0, kSide, kSide);
  imaging::LayeredSprite second;
  // Filled afresh so the second sprite does not depend on what the first SetPixels left in the
  // buffer.
  pixels = SpritePixels(kSide);
  ASSERT_TRUE(second.SetPixels(kSide, kSide, pixels.data()));
  {
    fw::MemoryDC memory(nullptr);
    fw::SelectGuard select(memory.Get(), second.Bitmap());
    ASSERT_TRUE(imaging::PresentFromDC(placed.Hwnd(), memory.Get(), POINT{320, 280}, SIZE{kSide, kSide}, 255));
  }
  ::ShowWindow(placed.Hwnd(), SW_SHOWNOACTIVATE);

  // Half alpha shows blended over the blue backdrop (0, 128, 127) where the display composites;
  // Wine on a plain X server cuts out alpha 0 only and shows the premultiplied colour as it is
  // (0, 128, 0). Either proves the pixels were premultiplied: unpremultiplied green is 0x00FF00.
  const struct {
    const char* where;
    int x, y;
    // Either colour is accepted. Rows that look the same on both kinds of display repeat one
    // value.
    std::uint32_t colour, orColour;
  } cases[] = {
      {"backdrop", 210, 210, 0x0000FF, 0x0000FF},
      {"moved sprite, opaque band", 245, 240, 0xFF0000, 0xFF0000},
      {"moved sprite, transparent band", 260, 240, 0x0000FF, 0x0000FF},
      {"moved sprite, half-transparent band", 275, 240, 0x00807F, 0x008000},
      {"placed sprite, opaque band", 325, 300, 0xFF0000, 0xFF0000},
      {"placed sprite, transparent band", 340, 300, 0x0000FF, 0x0000FF},
      {"placed sprite, half-transparent band", 355, 300, 0x00807F, 0x008000},
  };
  auto shownAs = [](const auto& c) {
    const std::uint32_t shown = ScreenPixel(c.x, c.y);
    return Near(shown, c.colour, 3) || Near(shown, c.orColour, 3);
  };
  auto allShown = [&] {
    for (const auto& c : cases)
      if (!shownAs(c)) return false;
    return true;
  };
  // Painting and composition may lag behind the calls, so the samples are polled for up to 3000
  // ms. The result is ignored because the loop below reports each row that still differs.
  testsupport::PumpUntil(allShown, 3000);
  for (const auto& c : cases) {
    EXPECT_TRUE(shownAs(c)) << c.where << ": 0x" << std::hex << ScreenPixel(c.x, c.y);
  }
  // Optionally keeps the windows on screen for viewing. It has to run here, before the end of the
  // test destroys them.
  if (const char* hold = std::getenv("GLIMMERFALL_IMAGING_HOLD_MS")) testsupport::Pump(static_cast<DWORD>(std::atoi(hold)));
}

}  // namespace
