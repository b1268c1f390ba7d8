// The least a snow program can do, as a yardstick for the snow's cost: N layered 16 x 16
// windows showing the default flake picture, each tick one step of every flake, a move when its integer position changed, then
// 25 ms of sleep. One thread, no settings, no activity test.
// Usage: snow_baseline.exe COUNT SPEED SECONDS RESULTFILE  (writes "ticks=N seconds=S"; an empty
// file once the windows are made).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "snow/core/flake_motion.h"

namespace {

class DirectMover : public snow::WindowMover {
 public:
  HWND hwnd = nullptr;
  void MoveWindowTo(int x, int y) override {
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

// The same picture the snow shows by default ("Flocke 4", 16 x 16), premultiplied once.
bool LoadSprite(imaging::LayeredSprite& sprite) {
  imaging::PngReader png;
  return png.ReadResource(238, "PNG") && sprite.SetPixels(png.Width(), png.Height(), png.Pixels());
}

void Present(HWND hwnd, const imaging::LayeredSprite& sprite) {
  fw::MemoryDC dc;
  fw::SelectGuard select(dc.Get(), sprite.Bitmap());
  POINT src{0, 0};
  SIZE size{16, 16};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, dc.Get(), &src, 0, &blend, ULW_ALPHA);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  const int count = std::atoi(__argv[1]);
  const int speed = std::atoi(__argv[2]);
  const int seconds = std::atoi(__argv[3]);
  const char* resultFile = __argv[4];

  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  std::vector<HWND> windows(count);
  std::vector<snow::FlakeMotion> flakes(count);
  snow::CRuntimeRandom random;
  imaging::LayeredSprite sprite;
  if (!LoadSprite(sprite)) return 3;
  for (int i = 0; i < count; ++i) {
    windows[i] = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "",
                                   WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, instance, nullptr);
    Present(windows[i], sprite);
    ::ShowWindow(windows[i], SW_SHOWNA);
    flakes[i].halfWidth = flakes[i].halfHeight = 8;
    flakes[i].Init(snow::kSnowfall, width, height, random);
    flakes[i].active = true;
  }

  const double factor = speed * 0.05;
  DirectMover mover;
  long ticks = 0;
  const DWORD start = ::GetTickCount();
  // Tells a measuring script that the windows are made and the snow runs.
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  while (::GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
    for (int i = 0; i < count; ++i) {
      mover.hwnd = windows[i];
      flakes[i].Step(factor, random, mover);
    }
    ++ticks;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(25);
  }
  const double elapsed = (::GetTickCount() - start) / 1000.0;
  for (HWND w : windows) ::DestroyWindow(w);

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f\n", ticks, elapsed);
    std::fclose(f);
  }
  return 0;
}
