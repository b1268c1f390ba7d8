// Measures the desktop clock's frame composition on the Win32 path (GDI AlphaBlend, rotation,
// UpdateLayeredWindow): a 256 x 256 clock built from the five test pictures, in the steady state
// (layer cache valid, only the second hand turns) and at a minute change (the four slow layers
// composed again, the two hands among them rotated anew), with the operator new calls per frame.
// Usage: clock_render_bench PICTURE_FOLDER REPORT_FILE
// The resources come from Glimmerfall.exe beside this program; settings go to section
// "ClockBench" of the current prefix.
#include <objbase.h>

#include <cstdio>
#include <string>

#include "system/settings_store.h"
#include "clock/desktop_clock.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/win32.h"
#include "imaging/bitmap_tools.h"
#include "imaging/layered.h"
#include "imaging/load_image.h"
#include "shared_support/allocation_count.h"

namespace {

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  if (__argc < 3) return 2;
  const std::string pictures = __argv[1];
  HMODULE resources =
      ::LoadLibraryExA((ProgramFolder() + "Glimmerfall.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) return 3;
  fw::Module().Init(reinterpret_cast<HINSTANCE>(resources));

  const char* section = "ClockBench";
  sys::SettingsStore& settings = sys::Settings();
  settings.PutInt(section, "x", 400);
  settings.PutInt(section, "y", 400);
  settings.PutInt(section, "cx", 256);
  settings.PutInt(section, "cy", 256);
  const char* files[] = {"background.png", "dial.png", "hour.png", "minute.png", "second.png"};
  for (int r = 0; r < clk::kRoleCount; ++r) {
    settings.PutString(section, clk::RoleName(r), pictures + "\\" + files[r]);
    settings.PutInt(section, std::string(clk::RoleName(r)) + "_use", 1);
  }
  clk::DesktopClock clock{sys::Settings()};
  clock.SetSection(section);
  if (!clock.CreateClockWindow(nullptr)) return 4;
  clock.ShowClock(true, false);

  void* bits = nullptr;
  fw::Bitmap output(fw::CreateDib32(256, 256, &bits));
  fw::MemoryDC dc(nullptr);
  fw::WindowDC window(clock.Hwnd());
  auto frame = [&](int hour, int minute, int second) {
    fw::SelectGuard select(dc.Get(), output.Get());
    imaging::FillSolid(dc.Get(), RECT{0, 0, 256, 256}, 0);
    clock.RenderFrameAt(dc.Get(), hour, minute, second);
    ::BitBlt(window.Get(), 0, 0, 256, 256, dc.Get(), 0, 0, SRCCOPY);
  };

  frame(10, 30, 0);
  frame(10, 32, 1);
  frame(10, 30, 2);
  const int steadyFrames = 600;
  long allocated = testsupport::AllocationsOnThisThread();
  double start = Now();
  for (int i = 1; i <= steadyFrames; ++i) frame(10, 30, i % 60);
  const double steady = (Now() - start) * 1000.0 / steadyFrames;
  const double steadyAllocations =
      static_cast<double>(testsupport::AllocationsOnThisThread() - allocated) / steadyFrames;

  const int minuteFrames = 200;
  allocated = testsupport::AllocationsOnThisThread();
  start = Now();
  for (int i = 1; i <= minuteFrames; ++i) frame(10, 30 + 2 * (i % 2), i % 60);
  const double minute = (Now() - start) * 1000.0 / minuteFrames;
  const double minuteAllocations =
      static_cast<double>(testsupport::AllocationsOnThisThread() - allocated) / minuteFrames;

  // Where the steady frame's time goes: the second hand's rotation, one 256 x 256 AlphaBlend,
  // one UpdateLayeredWindow.
  imaging::DibImage hand;
  imaging::LoadImageFile(pictures + "\\second.png", hand);
  const int parts = 200;
  start = Now();
  for (int i = 1; i <= parts; ++i) {
    hand.SetAngle(i % 360, true);
    hand.RenderRotated(false);
  }
  const double rotate = (Now() - start) * 1000.0 / parts;
  start = Now();
  {
    fw::SelectGuard select(dc.Get(), output.Get());
    fw::MemoryDC source(nullptr);
    fw::SelectGuard selectHand(source.Get(), hand.Rotated());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    for (int i = 0; i < parts; ++i) ::AlphaBlend(dc.Get(), 0, 0, 256, 256, source.Get(), 0, 0, 256, 256, blend);
    ::GdiFlush();
  }
  const double blend = (Now() - start) * 1000.0 / parts;
  start = Now();
  {
    fw::SelectGuard select(dc.Get(), output.Get());
    const RECT r = clock.WindowRect();
    for (int i = 0; i < parts; ++i) imaging::PresentFromDC(clock.Hwnd(), dc.Get(), POINT{r.left, r.top}, SIZE{256, 256}, 255);
  }
  const double present = (Now() - start) * 1000.0 / parts;

  if (FILE* f = std::fopen(__argv[2], "w")) {
    std::fprintf(f, "RenderFrame 256x256, Win32 path under Wine: steady %.3f ms/frame, minute change %.3f ms/frame\n",
                 steady, minute);
    std::fprintf(f, "  parts: rotation %.3f ms, AlphaBlend %.3f ms, UpdateLayeredWindow %.3f ms\n", rotate, blend,
                 present);
    std::fprintf(f, "  allocations: steady %.2f per frame, minute change %.2f per frame\n", steadyAllocations,
                 minuteAllocations);
    std::fclose(f);
  }
  for (const char* key : {"x", "y", "cx", "cy", "TR_BG", "TR_ZB"}) settings.DeleteValue(section, key);
  ::CoUninitialize();
  return 0;
}
