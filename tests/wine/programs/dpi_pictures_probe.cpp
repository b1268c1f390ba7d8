// Opens the main window (on the screensaver page, then the ticker page) and the ticker bar, and
// writes the sizes of the pictures they picked, one "name width height" a line, to RESULTFILE.
// Usage: dpi_pictures_probe.exe RESULTFILE [SECONDS [BARHEIGHT [PAGE]]]
// With SECONDS, the windows stay up that long after the file is written (for screenshots), the
// main window below the bar; BARHEIGHT is stored as the bar's height first; PAGE is the page
// button to show then (the ticker page otherwise).
#include <objbase.h>
#include <ole2.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_dialog.h"
#include "framework/dpi.h"
#include "framework/module.h"
#include "res/main_window_ids.h"
#include "res/ticker_ids.h"
#include "support/pump.h"
#include "system/settings_store.h"

namespace {

constexpr int kTickerToolBarId = 1061;

using testsupport::Pump;

// GetIconInfo hands out copies of both bitmaps that the caller owns, so they are deleted here
// while the icon itself is left alone. A null icon, or one without a colour bitmap, gives 0 0.
SIZE IconSize(HICON icon) {
  SIZE size{0, 0};
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return size;
  BITMAP bits{};
  if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bits, &bits)) size = {bits.bmWidth, bits.bmHeight};
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return size;
}

// Gives the size of a single picture in the toolbar's list, not of the whole strip. Without a
// toolbar or a list the result stays 0 0.
SIZE ImageListSize(HWND toolbar) {
  SIZE size{0, 0};
  int cx = 0, cy = 0;
  auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  if (list && ::ImageList_GetIconSize(list, &cx, &cy)) size = {cx, cy};
  return size;
}

// EnumChildWindows also descends into children of children, so the toolbar need not sit directly
// on the parent. An id of 0 takes the first toolbar met; null comes back when none matches.
HWND FindToolbar(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        char name[64] = {};
        ::GetClassNameA(w, name, sizeof name);
        // TRUE goes on to the next window; the FALSE below ends the search at the first match.
        if (std::string(name) != TOOLBARCLASSNAMEA || (s->id && ::GetDlgCtrlID(w) != s->id)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// FNV-1a over the bitmap's pixels as 24-bit rows.
unsigned long BitsHash(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return 0;
  BITMAPINFO format{};
  // Asking for 24 bits whatever the bitmap's own depth makes the hashes of differently stored
  // bitmaps comparable.
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, info.bmHeight, 1, 24, BI_RGB};
  // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16. The zero fill keeps any byte GetDIBits leaves unwritten from varying the hash.
  std::string bits(static_cast<std::size_t>((info.bmWidth * 3 + 3) & ~3) * info.bmHeight, '\0');
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, bitmap, 0, info.bmHeight, &bits[0], &format, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != info.bmHeight) return 0;
  unsigned long hash = 2166136261u;
  // The bytes must be unsigned, or values from 0x80 up would be sign-extended into the hash. The
  // product wraps at 32 bits, as FNV-1a expects.
  for (unsigned char c : bits) hash = (hash ^ c) * 16777619u;
  return hash;
}

void Line(FILE* f, const char* name, SIZE size) { std::fprintf(f, "%s %ld %ld\n", name, size.cx, size.cy); }

}  // namespace

// Exit codes: 2 without a RESULTFILE, 3 when the main window can't be created, 4 when the file
// can't be opened.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  ::CoInitialize(nullptr);
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_USEREX_CLASSES};
  ::InitCommonControlsEx(&controls);
  fw::Module().Init(instance);
  const int seconds = __argc > 2 ? std::atoi(__argv[2]) : 0;
  if (__argc > 3) sys::Settings().PutInt("DockBar", "CY", std::atoi(__argv[3]));
  {
    // This scope destroys the dialog, then the desktop it refers to, before the module and OLE are
    // shut down below.
    app::Desktop desktop{sys::Settings()};
    app::MainDialog main(desktop, sys::Settings());
    if (!main.Create()) return 3;
    ::SetWindowPos(main.Hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    main.Show(SW_SHOW);
    Pump(200);
    FILE* f = std::fopen(__argv[1], "w");
    if (!f) return 4;
    std::fprintf(f, "dpi %d %d\n", fw::WindowDpi(main.Hwnd()), fw::SystemDpi());
    std::fprintf(f, "smicon %d %d\n", ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXICON));

    HWND banner = ::GetDlgItem(main.Hwnd(), IDP_BANNER);
    RECT client{};
    ::GetClientRect(banner, &client);
    Line(f, "banner-control", {client.right, client.bottom});
    BITMAP bits{};
    // The control lends its bitmap here, so it is not deleted, unlike the copy loaded below.
    auto shown = reinterpret_cast<HBITMAP>(::SendMessageA(banner, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!shown || !::GetObjectA(shown, sizeof bits, &bits)) bits = {};
    Line(f, "banner-bitmap", {bits.bmWidth, bits.bmHeight});
    // Width and height 0 without LR_DEFAULTSIZE load the picture at the resource's own size, so a
    // banner scaled to another size hashes differently.
    HBITMAP original = static_cast<HBITMAP>(
        ::LoadImageA(instance, MAKEINTRESOURCEA(IDR_BANNER), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    std::fprintf(f, "banner-same-as-original %d 0\n", BitsHash(shown) == BitsHash(original) ? 1 : 0);
    ::DeleteObject(original);

    Line(f, "window-big", IconSize(reinterpret_cast<HICON>(main.Send(WM_GETICON, ICON_BIG, 0))));
    Line(f, "window-small", IconSize(reinterpret_cast<HICON>(main.Send(WM_GETICON, ICON_SMALL, 0))));
    Line(f, "tray", IconSize(main.Tray().Icon()));

    // Sends what a click on the page button would send; the pump then lets the page settle before
    // it is measured.
    main.Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_SCREENSAVER, BN_CLICKED), 0);
    Pump(100);
    Line(f, "screensaver-toolbar", ImageListSize(main.ScreensaverPage().Toolbar()));
    main.Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_TICKER, BN_CLICKED), 0);
    Pump(100);
    Line(f, "ticker-toolbar", ImageListSize(FindToolbar(main.TickerPage().Hwnd(), kTickerToolBarId)));

    ticker::TickerBar& bar = main.TickerBar();
    // If the bar can't be created, its button lines are absent from the file.
    if (bar.Create()) {
      Pump(100);
      for (int id : {IDB_BAR_MENU, IDB_BAR_OVERVIEW, IDB_BAR_CASCADE, IDB_BAR_FORWARD, IDB_BAR_BACK}) {
        HWND button = ::GetDlgItem(bar.Hwnd(), id);
        Line(f, ("bar-button-" + std::to_string(id)).c_str(),
             IconSize(reinterpret_cast<HICON>(::SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0))));
      }
    }
    // Closed before the wait, so the results can be read while the windows are still up.
    std::fclose(f);
    if (seconds > 0) {
      RECT docked{};
      ::GetWindowRect(bar.Hwnd(), &docked);
      ::SetWindowPos(main.Hwnd(), nullptr, 0, docked.bottom + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      if (__argc > 4) main.Send(WM_COMMAND, MAKEWPARAM(std::atoi(__argv[4]), BN_CLICKED), 0);
      Pump(static_cast<DWORD>(seconds) * 1000);
    }
    bar.Close();
  }
  fw::Module().Term();
  ::OleUninitialize();
  ::CoUninitialize();
  return 0;
}
