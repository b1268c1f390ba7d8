// Plain windows of another program, for the tests of settling snow (the snow leaves the
// program's own windows alone): windows with a caption at the given places, painted black,
// shown without taking the focus, until they are closed or SECONDS have passed.
// Usage: plain_windows.exe SECONDS X Y WIDTH HEIGHT [X Y WIDTH HEIGHT]...
#include <cstdlib>

#include "framework/win32.h"

namespace {

int g_open = 0;

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && --g_open == 0) ::PostQuitMessage(0);
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 6) return 2;
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "GlimmerfallPlainWindow";
  if (!::RegisterClassA(&wc)) return 3;
  for (int i = 2; i + 3 < __argc; i += 4) {
    HWND w = ::CreateWindowExA(0, wc.lpszClassName, "Fenster", WS_OVERLAPPEDWINDOW, std::atoi(__argv[i]),
                               std::atoi(__argv[i + 1]), std::atoi(__argv[i + 2]), std::atoi(__argv[i + 3]), nullptr,
                               nullptr, instance, nullptr);
    if (!w) return 4;
    ++g_open;
    ::ShowWindow(w, SW_SHOWNOACTIVATE);
  }
  ::SetTimer(nullptr, 0, static_cast<UINT>(std::atoi(__argv[1])) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    ::DispatchMessageA(&msg);
  }
  return 0;
}
