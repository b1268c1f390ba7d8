// The least a screensaver's flakes can do, as a yardstick for the screensaver's cost: N layered
// 24 x 24 windows showing the screensaver's default flake picture, stepped on the one thread with
// the screensaver's step factor by a timer set to 10 ms after each tick, each moved when its
// integer position changed.
// "none": over the bare desktop; "black": over a plain black topmost window that covers the
// screen; "backdrop": the same with a layered black window owned by it between the two;
// "picture": the backdrop with what the screensaver shows between it and the flakes, a framed
// picture (a grey area cut to the frame's shape) and a window of the clock's size and kind (a
// drawn face on a colour key). "snow": the desktop snow's rhythm instead, over the bare desktop:
// one step of every flake with the desktop snow's factor, then 25 ms of sleep.
// Usage: saver_floor.exe COUNT SPEED SECONDS RESULTFILE none|black|backdrop|picture|snow
// (writes "ticks=N moves=M seconds=S"; an empty file once the windows are made).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "res/screensaver_ids.h"
#include "snow/core/flake_motion.h"

namespace {

constexpr int kSide = 24;
constexpr int kGlassBall24 = 228;

class CountingMover : public snow::WindowMover {
 public:
  HWND hwnd = nullptr;
  long moves = 0;
  void MoveWindowTo(int x, int y) override {
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++moves;
  }
};

bool LoadSprite(imaging::LayeredSprite& sprite) {
  imaging::PngReader png;
  return png.ReadResource(kGlassBall24, "PNG") && sprite.SetPixels(png.Width(), png.Height(), png.Pixels());
}

void Present(HWND hwnd, const imaging::LayeredSprite& sprite, int width = kSide, int height = kSide,
             const POINT* at = nullptr) {
  fw::MemoryDC dc;
  fw::SelectGuard select(dc.Get(), sprite.Bitmap());
  POINT src{0, 0};
  SIZE size{width, height};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(hwnd, nullptr, const_cast<POINT*>(at), &size, dc.Get(), &src, 0, &blend, ULW_ALPHA);
}

// A grey picture of width x height with the frame picture's alpha, stretched to it.
bool FramedPicture(int width, int height, imaging::LayeredSprite& sprite) {
  imaging::PngReader frame;
  if (!frame.ReadResource(IDR_PICTURE_FRAME, "PNG") || !frame.Pixels()) return false;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int fx = x * frame.Width() / width, fy = y * frame.Height() / height;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = p[1] = p[2] = 0x80;
      p[3] = frame.Pixels()[(static_cast<std::size_t>(fy) * frame.Width() + fx) * 4 + 3];
    }
  return sprite.SetPixels(width, height, pixels.data());
}

constexpr COLORREF kClockKey = RGB(255, 0, 255);

LRESULT CALLBACK ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  fw::PaintDC dc(hwnd);
  RECT r;
  ::GetClientRect(hwnd, &r);
  fw::Brush key(::CreateSolidBrush(kClockKey));
  ::FillRect(dc.Get(), &r, key.Get());
  // A drawn face: a ring of minute dots, bigger ones at the hours, and two hands.
  const int c = (r.right - r.left) / 2;
  fw::Brush dot(::CreateSolidBrush(RGB(200, 200, 200)));
  for (int i = 0; i < 60; ++i) {
    const double a = i * 6.283185307179586 / 60;
    const int x = c + static_cast<int>(std::lround(std::sin(a) * (c - 6)));
    const int y = c - static_cast<int>(std::lround(std::cos(a) * (c - 6)));
    const int d = i % 5 == 0 ? 2 : 1;
    RECT spot{x - d, y - d, x + d, y + d};
    ::FillRect(dc.Get(), &spot, dot.Get());
  }
  fw::Pen hand(::CreatePen(PS_SOLID, 3, RGB(255, 255, 255)));
  fw::SelectGuard pen(dc.Get(), hand.Get());
  ::MoveToEx(dc.Get(), c, c, nullptr);
  ::LineTo(dc.Get(), c - 10, c - c / 2);
  ::MoveToEx(dc.Get(), c, c, nullptr);
  ::LineTo(dc.Get(), c + 5, c - c + 14);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 6) return 2;
  const int count = std::atoi(__argv[1]);
  const int speed = std::atoi(__argv[2]);
  const int seconds = std::atoi(__argv[3]);
  const char* resultFile = __argv[4];
  const std::string variant = __argv[5];

  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  HWND screen = nullptr;
  HWND backdrop = nullptr;
  fw::Bitmap black;
  const bool desktopRhythm = variant == "snow";
  if (variant != "none" && !desktopRhythm) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = ::DefWindowProcA;
    cls.hInstance = instance;
    cls.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    cls.lpszClassName = "SaverFloorScreen";
    ::RegisterClassA(&cls);
    screen = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_POPUP, left, top, width,
                               height, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(screen, SW_SHOWNA);
  }
  if (variant == "backdrop" || variant == "picture") {
    void* bits = nullptr;
    black.Reset(fw::CreateDib32(width, height, &bits));
    if (!black) return 3;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (long i = 0; i < static_cast<long>(width) * height; ++i) pixels[i] = 0xFF000000u;
    backdrop = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, left, top,
                                 width, height, screen, nullptr, instance, nullptr);
    fw::MemoryDC dc;
    fw::SelectGuard select(dc.Get(), black.Get());
    POINT src{0, 0}, at{left, top};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(backdrop, nullptr, &at, &size, dc.Get(), &src, 0, &blend, ULW_ALPHA);
    ::ShowWindow(backdrop, SW_SHOWNA);
  }
  HWND picture = nullptr;
  HWND clock = nullptr;
  imaging::LayeredSprite framed;
  if (variant == "picture") {
    const int pw = width * 85 / 100, ph = height * 81 / 100;
    if (!FramedPicture(pw, ph, framed)) return 3;
    picture = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "",
                                WS_POPUP, 0, 0, pw, ph, screen, nullptr, instance, nullptr);
    const POINT at{left + (width - pw) / 2, top + (height - ph) / 2};
    Present(picture, framed, pw, ph, &at);
    ::ShowWindow(picture, SW_SHOWNA);
    WNDCLASSA cls{};
    cls.lpfnWndProc = ClockProc;
    cls.hInstance = instance;
    cls.lpszClassName = "SaverFloorClock";
    ::RegisterClassA(&cls);
    const int side = 192;
    clock = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls.lpszClassName, "", WS_POPUP,
                              left + width - side - 29, top, side, side, screen, nullptr, instance, nullptr);
    ::SetLayeredWindowAttributes(clock, kClockKey, 255, LWA_COLORKEY | LWA_ALPHA);
    ::ShowWindow(clock, SW_SHOWNA);
    ::UpdateWindow(clock);
  }

  std::vector<HWND> windows(count);
  std::vector<snow::FlakeMotion> flakes(count);
  snow::CRuntimeRandom random;
  imaging::LayeredSprite sprite;
  if (!LoadSprite(sprite)) return 3;
  for (int i = 0; i < count; ++i) {
    windows[i] = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "",
                                   WS_POPUP, left, top, kSide, kSide, nullptr, nullptr, instance, nullptr);
    Present(windows[i], sprite);
    ::ShowWindow(windows[i], SW_SHOWNA);
    ::SetWindowPos(windows[i], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    flakes[i].halfWidth = flakes[i].halfHeight = kSide / 2;
    flakes[i].Init(snow::kSnowfall, width, height, random);
    flakes[i].originX = left;
    flakes[i].originY = top;
    flakes[i].active = true;
  }

  const double factor = speed * (desktopRhythm ? 0.05 : 0.025);
  CountingMover mover;
  long ticks = 0;
  const DWORD start = ::GetTickCount();
  // Tells a measuring script that the windows are made and the flakes move.
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  MSG msg;
  while (desktopRhythm && ::GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
    for (int i = 0; i < count; ++i) {
      mover.hwnd = windows[i];
      flakes[i].Step(factor, random, mover);
    }
    ++ticks;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(25);
  }
  const UINT_PTR timer = desktopRhythm ? 0 : ::SetTimer(nullptr, 0, 10, nullptr);
  while (!desktopRhythm && ::GetTickCount() - start < static_cast<DWORD>(seconds) * 1000 &&
         ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      for (int i = 0; i < count; ++i) {
        mover.hwnd = windows[i];
        flakes[i].Step(factor, random, mover);
      }
      ++ticks;
      // Set again after the work, as the screensaver does: the next tick comes 10 ms after this
      // one's moves, however long they took.
      ::SetTimer(nullptr, timer, 10, nullptr);
      continue;
    }
    ::DispatchMessageA(&msg);
  }
  const double elapsed = (::GetTickCount() - start) / 1000.0;
  if (timer) ::KillTimer(nullptr, timer);
  for (HWND w : windows) ::DestroyWindow(w);
  if (clock) ::DestroyWindow(clock);
  if (picture) ::DestroyWindow(picture);
  if (backdrop) ::DestroyWindow(backdrop);
  if (screen) ::DestroyWindow(screen);

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld moves=%ld seconds=%.3f\n", ticks, mover.moves, elapsed);
    std::fclose(f);
  }
  return 0;
}
