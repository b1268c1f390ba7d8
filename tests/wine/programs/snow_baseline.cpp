// The least a snow program can do, as a yardstick for the snow's cost: N layered 16 x 16
// windows showing the default flake picture, each tick one step of every flake, a move when its integer position changed, then
// 25 ms of sleep. One thread, no settings, no activity test.
// With "desktop" it also shows what the desktop shows beside the snow: a layered window of the
// clock's default size (192 x 192 at the bottom right), its picture presented anew every 200 ms
// as the clock's face timer does, and the tray icon.
// Usage: snow_baseline.exe COUNT SPEED SECONDS RESULTFILE [desktop]  (writes "ticks=N seconds=S";
// an empty file once the windows are made).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "res/app_ids.h"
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

// The clock's window without its drawing: one 32-bit DIB of the clock's size, a grey disc.
class ClockFloor {
 public:
  static constexpr int kSize = 192;
  bool Create(HINSTANCE instance) {
    const int right = ::GetSystemMetrics(SM_CXSCREEN);
    const int bottom = ::GetSystemMetrics(SM_CYSCREEN);
    window_ = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP,
                                right - kSize, bottom - kSize, kSize, kSize, nullptr, nullptr, instance, nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!window_ || !bitmap_) return false;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int dx = x - kSize / 2, dy = y - kSize / 2;
        pixels[y * kSize + x] = dx * dx + dy * dy < kSize * kSize / 4 ? 0xff808080u : 0u;
      }
    Present();
    ::ShowWindow(window_, SW_SHOWNA);
    return true;
  }
  void Present() {
    fw::MemoryDC dc;
    fw::SelectGuard select(dc.Get(), bitmap_.Get());
    POINT src{0, 0};
    SIZE size{kSize, kSize};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(window_, nullptr, nullptr, &size, dc.Get(), &src, 0, &blend, ULW_ALPHA);
  }
  ~ClockFloor() {
    if (window_) ::DestroyWindow(window_);
  }

 private:
  HWND window_ = nullptr;
  fw::Bitmap bitmap_;
};

// The tray icon on a message-only window of its own.
class TrayFloor {
 public:
  bool Add(HINSTANCE instance) {
    window_ = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    data_.cbSize = sizeof data_;
    data_.hWnd = window_;
    data_.uID = 1;
    data_.uFlags = NIF_ICON | NIF_TIP;
    data_.hIcon = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(IDI_TRAY), IMAGE_ICON, 16, 16, 0));
    std::strcpy(data_.szTip, "Glimmerfall");
    added_ = ::Shell_NotifyIconA(NIM_ADD, &data_) != FALSE;
    return added_;
  }
  ~TrayFloor() {
    if (added_) ::Shell_NotifyIconA(NIM_DELETE, &data_);
    if (data_.hIcon) ::DestroyIcon(data_.hIcon);
    if (window_) ::DestroyWindow(window_);
  }

 private:
  HWND window_ = nullptr;
  NOTIFYICONDATAA data_{};
  bool added_ = false;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  const int count = std::atoi(__argv[1]);
  const int speed = std::atoi(__argv[2]);
  const int seconds = std::atoi(__argv[3]);
  const char* resultFile = __argv[4];
  const bool desktop = __argc > 5 && std::strcmp(__argv[5], "desktop") == 0;

  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  std::vector<HWND> windows(count);
  std::vector<snow::FlakeMotion> flakes(count);
  snow::CRuntimeRandom random;
  imaging::LayeredSprite sprite;
  if (!LoadSprite(sprite)) return 3;
  ClockFloor clock;
  TrayFloor tray;
  if (desktop && (!clock.Create(instance) || !tray.Add(instance))) return 4;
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
    if (desktop && ticks % 8 == 0) clock.Present();  // 8 ticks of 25 ms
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
