// Measures a full install of a package: 64 pictures of 1 MB are written, packed with the given
// program as the sender's "Weiter" does, and the package's installer copy is run REPEAT times;
// each run is timed from "Install" until the install dialog is gone.
// Usage: package_install_bench REPORT_FILE REPEAT PROGRAM WORK_FOLDER
// WORK_FOLDER gets "Bilder\" (the pictures, for the host's copy of the same bytes) and the package.
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/message_loop.h"
#include "framework/module.h"
#include "package/package_dialog.h"
#include "package/uninstaller.h"
#include "system/settings_store.h"

namespace {

void Pump(DWORD ms) {
  const DWORD end = ::GetTickCount() + ms;
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::Sleep(1);
  } while (static_cast<int>(end - ::GetTickCount()) > 0);
}

// A 512 x 512 32-bit BMP (1 MB of pixels) that differs per `seed`.
bool WritePicture(const std::string& path, unsigned seed) {
  constexpr int kSide = 512;
  std::vector<std::uint8_t> pixels(kSide * kSide * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    pixels[i] = static_cast<std::uint8_t>(seed >> 16);
  }
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = kSide;
  info.biHeight = kSide;
  info.biPlanes = 1;
  info.biBitCount = 32;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  return std::fclose(f) == 0;
}

HWND FindVisible(const char* title) {
  HWND w = ::FindWindowA(nullptr, title);
  return w && ::IsWindowVisible(w) ? w : nullptr;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  if (__argc < 5) return 2;
  FILE* report = std::fopen(__argv[1], "w");
  if (!report) return 3;
  const int repeat = std::max(1, std::atoi(__argv[2]));
  const std::string program = __argv[3];
  const std::string work = __argv[4];
  fw::Module().Init(instance);
  fw::MessageLoop loop;
  fw::Module().AddMessageLoop(&loop);

  sys::SettingsStore& store = sys::Settings();
  const std::string pictures = work + "\\Bilder";
  ::CreateDirectoryA(pictures.c_str(), nullptr);
  store.PutInt("BSS", "Bilder", 64);
  for (int i = 0; i < 64; ++i) {
    const std::string path = pictures + "\\p" + std::to_string(i) + ".bmp";
    if (!WritePicture(path, static_cast<unsigned>(i + 1))) return 4;
    store.PutString("BS", "Bild" + std::to_string(i), path);
  }
  const std::string sfx = work + "\\Gruss_SFX.exe";
  {
    package::PackageDialog dialog{sys::Settings()};
    dialog.SetOpenFolder(false);
    dialog.SetProgramFile(program);
    if (!dialog.CreateModeless(nullptr)) return 5;
    Pump(50);
    if (!dialog.CollectPackage("", false)) return 6;
    const std::string built = dialog.TemporaryFolderPath() + "Glimmerfall.exe";
    ::DeleteFileA(sfx.c_str());
    if (!::MoveFileA(built.c_str(), sfx.c_str())) return 7;
    dialog.Destroy();
  }
  WIN32_FILE_ATTRIBUTE_DATA size{};
  ::GetFileAttributesExA(sfx.c_str(), GetFileExInfoStandard, &size);
  std::fprintf(report, "package_bytes=%lu\n", size.nFileSizeLow);

  std::vector<double> times;
  for (int run = 0; run < repeat; ++run) {
    const std::string target = "C:\\InstallBench\\Run" + std::to_string(run);
    std::string commandLine = "\"" + program + "\" -install+" + sfx;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 8;
    HWND install = nullptr;
    for (int i = 0; i < 3000 && !(install = FindVisible("Quick Install Glimmerfall")); ++i) Pump(10);
    if (!install) {
      ::TerminateProcess(pi.hProcess, 1);
      return 9;
    }
    ::SetDlgItemTextA(install, 1002, target.c_str());
    ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);  // do not start the copy
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    ::PostMessageA(install, WM_COMMAND, IDOK, 0);
    while (::IsWindow(install)) Pump(1);
    ::QueryPerformanceCounter(&end);
    ::WaitForSingleObject(pi.hProcess, 30000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    std::fprintf(report, "run %d install_ms=%.1f\n", run, times.back());
    // Leaves the prefix for the next run: the installed copy removes itself as a user would.
    std::string uninstall = "\"" + target + "\\Glimmerfall.exe\" -uninstall";
    if (::CreateProcessA(nullptr, &uninstall[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ::WaitForSingleObject(pi.hProcess, 30000);
      ::CloseHandle(pi.hThread);
      ::CloseHandle(pi.hProcess);
      HWND question = nullptr;
      for (int i = 0; i < 2000 && !(question = FindVisible("Uninstall Glimmerfall")); ++i) Pump(10);
      if (question) {
        ::PostMessageA(question, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 3000 && ::IsWindow(question); ++i) Pump(10);
      }
    }
    package::DeleteTree(target);
  }
  std::sort(times.begin(), times.end());
  std::fprintf(report, "install median_ms=%.1f min_ms=%.1f\n", times[times.size() / 2], times.front());
  std::fclose(report);
  fw::Module().RemoveMessageLoop();
  ::CoUninitialize();
  return 0;
}
