// The least a screensaver's flakes can do, as a yardstick for the screensaver's cost: N layered
// 24 x 24 windows showing the screensaver's default flake picture, stepped by a 10 ms timer on
// the one thread with the screensaver's step factor, each moved when its integer position
// changed. "none": over the bare desktop; "black": over a plain black topmost window that covers
// the screen; "backdrop": the same with a layered black window owned by it between the two.
// Usage: saver_floor.exe COUNT SPEED SECONDS RESULTFILE none|black|backdrop
// (writes "ticks=N moves=M seconds=S"; an empty file once the windows are made).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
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

void Present(HWND hwnd, const imaging::LayeredSprite& sprite) {
  fw::MemoryDC dc;
  fw::SelectGuard select(dc.Get(), sprite.Bitmap());
  POINT src{0, 0};
  SIZE size{kSide, kSide};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, dc.Get(), &src, 0, &blend, ULW_ALPHA);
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
  if (variant != "none") {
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
  if (variant == "backdrop") {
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

  const double factor = speed * 0.025;
  CountingMover mover;
  long ticks = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, nullptr);
  const DWORD start = ::GetTickCount();
  // Tells a measuring script that the windows are made and the flakes move.
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  MSG msg;
  while (::GetTickCount() - start < static_cast<DWORD>(seconds) * 1000 && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      for (int i = 0; i < count; ++i) {
        mover.hwnd = windows[i];
        flakes[i].Step(factor, random, mover);
      }
      ++ticks;
      continue;
    }
    ::DispatchMessageA(&msg);
  }
  const double elapsed = (::GetTickCount() - start) / 1000.0;
  ::KillTimer(nullptr, timer);
  for (HWND w : windows) ::DestroyWindow(w);
  if (backdrop) ::DestroyWindow(backdrop);
  if (screen) ::DestroyWindow(screen);

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld moves=%ld seconds=%.3f\n", ticks, mover.moves, elapsed);
    std::fclose(f);
  }
  return 0;
}
