// Shows the package dialog in sending mode with three pictures of its own for a while, for
// looking at its layout and previews. Usage: package_dialog_show SECONDS [STEPS]: STEPS presses
// ">>>" that often after the start.
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/module.h"
#include "framework/win32.h"
#include "package/package_dialog.h"
#include "res/package_ids.h"
#include "system/settings_store.h"

namespace {

// A width x height 24-bit BMP with a colour gradient.
void WriteGradient(const std::string& path, int width, int height, int hue) {
  // BMP rows are padded to a multiple of four bytes: a width of 150 needs 450 bytes of pixels and
  // gets a stride of 452, while 320 needs 960 and gets no padding.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Bytes go in the BMP order blue, green, red. The hue picks the one channel that varies: 0
      // ramps blue up from left to right, 1 ramps green with y, 2 lets red fall from 255; the
      // other two keep their constants.
      unsigned char* p = &rows[static_cast<size_t>(y) * stride + x * 3];
      p[0] = static_cast<unsigned char>(hue == 0 ? 255 * x / width : 60);
      p[1] = static_cast<unsigned char>(hue == 1 ? 255 * y / height : 120);
      p[2] = static_cast<unsigned char>(hue == 2 ? 255 - 255 * x / width : 200);
    }
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
  info.biSize = sizeof info;
  info.biWidth = width;
  // A positive height means the rows are stored bottom-up, so y = 0 is the lowest row and the
  // green ramp brightens towards the top.
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::fwrite(rows.data(), 1, rows.size(), f);
  std::fclose(f);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  fw::Module().Init(instance);
  const int seconds = __argc > 1 ? std::atoi(__argv[1]) : 5;
  const int steps = __argc > 2 ? std::atoi(__argv[2]) : 0;

  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const int sizes[3][2] = {{320, 200}, {150, 300}, {400, 400}};
  // The count and the paths go into the same store that the dialog is constructed with below, so
  // they are written first.
  sys::Settings().PutInt("BSS", "Bilder", 3);
  for (int i = 0; i < 3; ++i) {
    const std::string path = std::string(temp) + "package_show_" + std::to_string(i) + ".bmp";
    WriteGradient(path, sizes[i][0], sizes[i][1], i);
    sys::Settings().PutString("BS", "Bild" + std::to_string(i), path);
  }

  package::PackageDialog dialog{sys::Settings()};
  dialog.SetOpenFolder(false);
  if (!dialog.CreateModeless(nullptr)) return 4;
  dialog.Show(SW_SHOW);
  // All steps are sent before the report is written, so the report describes the dialog after the
  // last one.
  for (int i = 0; i < steps; ++i) dialog.Send(WM_COMMAND, IDB_PACKAGE_NEXT, 0);
  if (const char* report = std::getenv("PACKAGE_SHOW_REPORT")) {
    std::FILE* f = std::fopen(report, "w");
    auto describe = [f](const char* what, HWND w) {
      RECT r{};
      ::GetWindowRect(w, &r);
      std::fprintf(f, "%s: %p visible=%d rect=%ld,%ld,%ld,%ld ex=%lx\n", what, static_cast<void*>(w), ::IsWindowVisible(w),
                   r.left, r.top, r.right, r.bottom, static_cast<unsigned long>(::GetWindowLongA(w, GWL_EXSTYLE)));
    };
    describe("dialog", dialog.Hwnd());
    describe("preview", dialog.Preview().Hwnd());
    describe("clock", dialog.ClockPreview().Hwnd());
    describe("pictures group", dialog.Item(IDG_PACKAGE_PICTURES));
    std::fprintf(f, "picture=%d layered=%d files=%d\n", dialog.Preview().HasPicture(), dialog.Preview().Layered(),
                 static_cast<int>(dialog.Contents().files.size()));
    std::fclose(f);
  }
  // The flags make the zero position and size ignored: the dialog is only hidden, and the message
  // loop runs on until the time is up.
  if (std::getenv("PACKAGE_SHOW_HIDE_DIALOG")) ::SetWindowPos(dialog.Hwnd(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  // Ends on WM_QUIT, which returns 0, and on an error, which returns -1.
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // The timer that ends the run was set without a window, so its message has a null hwnd; timers
    // of windows are dispatched as usual.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    // IsDialogMessageA has already processed a message it returns true for, so that message must
    // not be dispatched again.
    if (dialog.Hwnd() && ::IsDialogMessageA(dialog.Hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ::CoUninitialize();
  return 0;
}
