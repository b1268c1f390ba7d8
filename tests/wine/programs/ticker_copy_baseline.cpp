// The least a scrolling ticker can do: draws its line of headlines once into an off-screen
// bitmap and every 20 ms copies the strip-sized part one pixel further on to its window with
// one BitBlt, so that it scrolls as many pixels per second as the ticker strip at its default
// speed. The yardstick for the ticker bar's CPU use.
// Usage: ticker_copy_baseline.exe SECONDS RESULTFILE [WIDTH HEIGHT]   (default 1024 x 22)
// Makes an empty RESULTFILE once the window is up, then writes "ticks=N seconds=S".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/handles.h"
#include "framework/win32.h"
#include "framework/window_ref.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  const int seconds = std::atoi(__argv[1]);
  const char* resultFile = __argv[2];
  const int width = __argc > 4 ? std::atoi(__argv[3]) : 1024;
  const int height = __argc > 4 ? std::atoi(__argv[4]) : 22;
  if (width < 1 || height < 1) return 2;
  fw::OwnedWindow window(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                           height, nullptr, nullptr, nullptr, nullptr));
  fw::WindowDC screen(window.Hwnd());
  fw::MemoryDC memory(screen.Get());
  // Twice the strip's width: the part shown starts anywhere in the first half.
  fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 2 * width, height));
  fw::SelectGuard select(memory.Get(), bitmap.Get());
  const RECT all{0, 0, 2 * width, height};
  ::SetBkColor(memory.Get(), RGB(0, 0, 80));
  ::ExtTextOutA(memory.Get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  ::SetBkMode(memory.Get(), TRANSPARENT);
  ::SetTextColor(memory.Get(), RGB(255, 255, 255));
  fw::Font font(::CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                              CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial"));
  fw::SelectGuard selectFont(memory.Get(), font.Get());
  std::string line;
  for (int i = 1; line.size() < static_cast<std::size_t>(width); ++i)
    line += "Schnee: Nachricht Nummer " + std::to_string(i) + " des Tages  +++  ";
  ::TextOutA(memory.Get(), 0, 0, line.c_str(), static_cast<int>(line.size()));
  ::TextOutA(memory.Get(), width, 0, line.c_str(), static_cast<int>(line.size()));

  long ticks = 0;
  const DWORD start = ::GetTickCount();
  if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
  ::SetTimer(window.Hwnd(), 1, 20, nullptr);
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    if (msg.message == WM_TIMER && msg.hwnd == window.Hwnd()) {
      ++ticks;
      fw::WindowDC dc(window.Hwnd());
      ::BitBlt(dc.Get(), 0, 0, width, height, memory.Get(), static_cast<int>(ticks % width), 0, SRCCOPY);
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
