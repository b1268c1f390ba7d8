// The minimal snow program (snow_baseline) with the snow's own hand-over: a worker thread steps
// the flakes, asks for the foreground window (as the pause on full screen does each tick), and
// has the moves carried out by the UI thread in one sent message per tick, then waits 25 ms.
// Measured against the plain floor it shows what that hand-over costs by itself.
// Usage: snow_hop_baseline.exe COUNT SPEED SECONDS RESULTFILE  (writes "ticks=N seconds=S"; an
// empty file once the windows are made).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/handles.h"
#include "framework/message_window.h"
#include "framework/win32.h"
#include "framework/window_ref.h"
#include "framework/worker_thread.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "snow/core/flake_motion.h"

namespace {

constexpr UINT kCarryOut = WM_APP + 1;

struct Move {
  HWND window;
  int x, y;
};

// Records the moves of one tick for the UI thread.
class RecordingMover : public snow::WindowMover {
 public:
  explicit RecordingMover(std::vector<Move>& moves) : moves_(moves) {}
  HWND window = nullptr;
  void MoveWindowTo(int x, int y) override { moves_.push_back({window, x, y}); }

 private:
  std::vector<Move>& moves_;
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
  std::vector<fw::OwnedWindow> windows(count);
  std::vector<snow::FlakeMotion> flakes(count);
  snow::CRuntimeRandom random;
  imaging::LayeredSprite sprite;
  if (!LoadSprite(sprite)) return 3;
  for (int i = 0; i < count; ++i) {
    windows[i].Reset(::CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC",
                                       "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, instance, nullptr));
    Present(windows[i].Hwnd(), sprite);
    ::ShowWindow(windows[i].Hwnd(), SW_SHOWNA);
    flakes[i].halfWidth = flakes[i].halfHeight = 8;
    flakes[i].Init(snow::kSnowfall, width, height, random);
    flakes[i].active = true;
  }

  fw::MessageWindow sync;
  sync.Create([](fw::Msg& m) -> LRESULT {
    if (m.message != kCarryOut) {
      m.handled = false;
      return 0;
    }
    for (const Move& move : *reinterpret_cast<const std::vector<Move>*>(m.lParam))
      ::SetWindowPos(move.window, nullptr, move.x, move.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  });

  const double factor = speed * 0.05;
  std::atomic<long> ticks{0};
  fw::WorkerThread worker;
  const DWORD start = ::GetTickCount();
  // Tells a measuring script that the windows are made and the snow runs.
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  worker.Start([&](fw::WorkerThread& self) {
    std::vector<Move> moves;
    moves.reserve(flakes.size());
    RecordingMover mover(moves);
    while (!self.StopRequested()) {
      moves.clear();
      ::GetForegroundWindow();
      for (size_t i = 0; i < flakes.size(); ++i) {
        mover.window = windows[i].Hwnd();
        flakes[i].Step(factor, random, mover);
      }
      if (!moves.empty()) ::SendMessageA(sync.Hwnd(), kCarryOut, 0, reinterpret_cast<LPARAM>(&moves));
      ticks.fetch_add(1, std::memory_order_relaxed);
      if (self.WaitForStop(25)) break;
    }
  });
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    ::DispatchMessageA(&msg);
  }
  worker.Stop();
  const double elapsed = (::GetTickCount() - start) / 1000.0;

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f\n", ticks.load(), elapsed);
    std::fclose(f);
  }
  return 0;
}
