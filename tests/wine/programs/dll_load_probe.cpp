// What loading system DLLs costs a process that already shows a window: makes and shows one
// small window (so that the display driver is loaded, as in every program with windows), loads
// each named DLL with LoadLibraryA, writes the milliseconds the loads took to RESULTFILE and
// then waits SECONDS, so that a measuring script can read the process's memory.
// Usage: dll_load_probe.exe SECONDS RESULTFILE [DLL]...   (writes "ms=M failed=N")
#include <cstdio>
#include <cstdlib>

#include "framework/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  const int seconds = std::atoi(__argv[1]);
  HWND window = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, instance,
                                  nullptr);
  ::ShowWindow(window, SW_SHOWNA);
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);

  LARGE_INTEGER start, end, frequency;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  int failed = 0;
  for (int i = 3; i < __argc; ++i)
    if (!::LoadLibraryA(__argv[i])) ++failed;
  ::QueryPerformanceCounter(&end);
  const double ms = static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
  if (FILE* f = std::fopen(__argv[2], "w")) {
    std::fprintf(f, "ms=%.1f failed=%d\n", ms, failed);
    std::fclose(f);
  }
  const DWORD begin = ::GetTickCount();
  while (::GetTickCount() - begin < static_cast<DWORD>(seconds) * 1000) {
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(50);
  }
  ::DestroyWindow(window);
  return 0;
}
