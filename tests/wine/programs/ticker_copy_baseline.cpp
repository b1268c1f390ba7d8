// The least a ticker can do: copies one 1024 x 22 off-screen bitmap to a window every 20 ms.
// The yardstick for the ticker bar's CPU use. Usage: ticker_copy_baseline.exe SECONDS RESULTFILE
// Makes an empty RESULTFILE once the window is up, then writes "ticks=N seconds=S".
#include <cstdio>
#include <cstdlib>

#include "framework/handles.h"
#include "framework/win32.h"
#include "framework/window_ref.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  const int seconds = std::atoi(__argv[1]);
  const char* resultFile = __argv[2];
  constexpr int kWidth = 1024, kHeight = 22;
  fw::OwnedWindow window(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                           kHeight, nullptr, nullptr, nullptr, nullptr));
  fw::WindowDC screen(window.Hwnd());
  fw::MemoryDC memory(screen.Get());
  fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), kWidth, kHeight));
  fw::SelectGuard select(memory.Get(), bitmap.Get());
  const RECT all{0, 0, kWidth, kHeight};
  ::SetBkColor(memory.Get(), RGB(0, 0, 80));
  ::ExtTextOutA(memory.Get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  ::SetTextColor(memory.Get(), RGB(255, 255, 255));
  ::TextOutA(memory.Get(), 10, 3, "Schnee: Nachricht Nummer 1 des Tages   +  +  +    ", 50);

  long ticks = 0;
  const DWORD start = ::GetTickCount();
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  ::SetTimer(window.Hwnd(), 1, 20, nullptr);
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    if (msg.message == WM_TIMER && msg.hwnd == window.Hwnd()) {
      fw::WindowDC dc(window.Hwnd());
      ::BitBlt(dc.Get(), 0, 0, kWidth, kHeight, memory.Get(), 0, 0, SRCCOPY);
      ++ticks;
      continue;
    }
    ::DispatchMessageA(&msg);
  }
  const double elapsed = (::GetTickCount() - start) / 1000.0;
  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f\n", ticks, elapsed);
    std::fclose(f);
  }
  return 0;
}
