// Drives a full install of a package for bench/package_install_measure.sh.
//   package_install_bench prepare WORK PROGRAM
//     writes 64 pictures of 1 MB into WORK\Bilder and packs them with PROGRAM, as the sender's
//     "Weiter" does, into WORK\Gruss_SFX.exe.
//   package_install_bench install WORK INSTALLER TARGET REPORT
//     starts INSTALLER with "-install+WORK\Gruss_SFX.exe", waits for the install dialog, makes
//     WORK\ready and waits for WORK\go (the script reads the CPU counters meanwhile), then times
//     "Install" until the dialog is gone, appends "install_ms=N" to REPORT, makes WORK\finished,
//     waits for WORK\ack, and removes the installation as a user would.
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/message_loop.h"
#include "framework/module.h"
#include "package/package_dialog.h"
#include "package/uninstaller.h"
#include "support/pump.h"
#include "system/settings_store.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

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

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
}

int Prepare(const std::string& work, const std::string& program) {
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
  return 0;
}

int Install(const std::string& work, const std::string& installer, const std::string& target,
            const std::string& reportPath) {
  const std::string sfx = work + "\\Gruss_SFX.exe";
  std::string commandLine = "\"" + installer + "\" -install+" + sfx;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 8;
  HWND install = nullptr;
  PumpUntil([&] { return (install = FindVisible("Quick Install Glimmerfall")) != nullptr; }, 30000);
  if (!install) {
    ::TerminateProcess(pi.hProcess, 1);
    return 9;
  }
  ::SetDlgItemTextA(install, 1002, target.c_str());
  ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);  // do not start the copy
  Touch(work + "\\ready");
  if (!PumpUntil([&] { return Exists(work + "\\go"); }, 60000)) return 10;
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  ::PostMessageA(install, WM_COMMAND, IDOK, 0);
  // Looked at every millisecond: the end is seen within one, at one server call each.
  while (::IsWindow(install)) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) fw::ProcessMessage(msg);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  ::QueryPerformanceCounter(&end);
  ::WaitForSingleObject(pi.hProcess, 30000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  if (FILE* report = std::fopen(reportPath.c_str(), "a")) {
    std::fprintf(report, "install_ms=%.1f\n", ms);
    std::fclose(report);
  }
  Touch(work + "\\finished");
  PumpUntil([&] { return Exists(work + "\\ack"); }, 60000);
  // Leaves the prefix for the next run: the installed copy removes itself as a user would.
  std::string uninstall = "\"" + target + "\\Glimmerfall.exe\" -uninstall";
  if (::CreateProcessA(nullptr, &uninstall[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ::WaitForSingleObject(pi.hProcess, 30000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    HWND question = nullptr;
    PumpUntil([&] { return (question = FindVisible("Uninstall Glimmerfall")) != nullptr; }, 20000);
    if (question) {
      ::PostMessageA(question, WM_COMMAND, IDOK, 0);
      PumpUntil([&] { return !::IsWindow(question); }, 30000);
    }
  }
  package::DeleteTree(target);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 4) return 2;
  ::CoInitialize(nullptr);
  fw::Module().Init(instance);
  fw::MessageLoop loop;
  fw::Module().AddMessageLoop(&loop);
  const std::string mode = __argv[1];
  int result = 2;
  if (mode == "prepare") result = Prepare(__argv[2], __argv[3]);
  if (mode == "install" && __argc >= 6) result = Install(__argv[2], __argv[3], __argv[4], __argv[5]);
  fw::Module().RemoveMessageLoop();
  ::CoUninitialize();
  return result;
}
