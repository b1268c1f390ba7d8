// The least a snow program can do, as a yardstick for the snow's cost: N layered 16 x 16
// windows, each tick one step of every flake, a move when its integer position changed, then
// 25 ms of sleep. One thread, no settings, no activity test.
// Usage: snow_baseline.exe COUNT SPEED SECONDS RESULTFILE  (writes "ticks=N seconds=S").
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "snow/core/flake_motion.h"

namespace {

class DirectMover : public snow::WindowMover {
 public:
  HWND hwnd = nullptr;
  void MoveWindowTo(int x, int y) override {
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

// A soft white disc, premultiplied.
void PresentDisc(HWND hwnd) {
  const int size = 16;
  void* bits = nullptr;
  fw::Bitmap dib(fw::CreateDib32(size, size, &bits));
  auto* px = static_cast<unsigned char*>(bits);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = x - 7.5, dy = y - 7.5;
      double d = dx * dx + dy * dy;
      unsigned char a = d < 49 ? 255 : 0;
      unsigned char* p = px + 4 * (y * size + x);
      p[0] = p[1] = p[2] = p[3] = a;
    }
  fw::MemoryDC dc;
  fw::SelectGuard select(dc.Get(), dib.Get());
  POINT src{0, 0};
  SIZE sz{size, size};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(hwnd, nullptr, nullptr, &sz, dc.Get(), &src, 0, &blend, ULW_ALPHA);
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
  for (int i = 0; i < count; ++i) {
    windows[i] = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "",
                                   WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, instance, nullptr);
    PresentDisc(windows[i]);
    ::ShowWindow(windows[i], SW_SHOWNA);
    flakes[i].halfWidth = flakes[i].halfHeight = 8;
    flakes[i].Init(snow::kSnowfall, width, height, random);
    flakes[i].active = true;
  }

  const double factor = speed * 0.05;
  DirectMover mover;
  long ticks = 0;
  const DWORD start = ::GetTickCount();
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
