// Opens the main window on every page and the program's other dialogs at the DPI this process
// was started with, and writes what does not fit: texts wider or taller than their controls,
// sibling controls that overlap, controls that stick out of their dialog. Also writes the
// DPI it saw, its DPI awareness, the desktop clock's and the ticker bar's default sizes, and a
// screenshot of the main window per page.
// Usage: dpi_layout_check REPORT [SHOT-FOLDER]; with GLIMMERFALL_LAYOUT_VERBOSE set, every text
// measured is reported too. Report lines:
//   dpi N / aware N (GetAwarenessFromDpiAwarenessContext, -1 when missing) / processAware 0|1
//   clock W H / storedClock W H / bar H / storedBar H / buttons W H ICON
//   misfit DIALOG CONTROL "TEXT" what
#include <objbase.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/help_window.h"
#include "app/main_dialog.h"
#include "clock/desktop_clock.h"
#include "framework/dialog.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/screen.h"
#include "framework/win32.h"
#include "res/clock_ids.h"
#include "res/installer_ids.h"
#include "res/main_window_ids.h"
#include "res/package_ids.h"
#include "res/ticker_ids.h"
#include "res/ticker_pages_ids.h"
#include "support/pump.h"
#include "system/settings_store.h"
#include "ticker/bar/ticker_bar.h"

namespace {

std::FILE* report = nullptr;
std::string shots;     // the screenshot folder; none when empty
bool verbose = false;  // GLIMMERFALL_LAYOUT_VERBOSE set: every measurement goes into the report

using testsupport::Pump;

std::string ClassOf(HWND w) {
  char name[64] = {};
  ::GetClassNameA(w, name, sizeof name);
  return name;
}

std::string TextOf(HWND w) {
  char text[512] = {};
  ::GetWindowTextA(w, text, sizeof text);
  return text;
}

LONG StyleOf(HWND w) { return static_cast<LONG>(::GetWindowLongPtrA(w, GWL_STYLE)); }

void Misfit(int dialog, HWND control, const std::string& what) {
  std::string text = TextOf(control);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::fprintf(report, "misfit %d %d \"%s\" %s\n", dialog, ::GetDlgCtrlID(control), text.c_str(), what.c_str());
}

// The rectangle `text` needs, drawn with the control's font; `width` > 0 wraps at that width.
SIZE Needed(HWND control, const std::string& text, UINT flags, int width) {
  fw::WindowDC dc(control);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
  fw::SelectGuard select(dc.Get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
  RECT r{0, 0, width > 0 ? width : 0, 0};
  ::DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r,
              flags | DT_CALCRECT | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  return SIZE{r.right - r.left, r.bottom - r.top};
}

int LineHeight(HWND control) {
  fw::WindowDC dc(control);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
  fw::SelectGuard select(dc.Get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc.Get(), &metrics);
  return metrics.tmHeight;
}

// Text of `control` against a box of `width` x `height`: one line unless the box holds two
// lines or the text breaks itself, then wrapped at the width.
void CheckText(int dialog, HWND control, int width, int height, UINT flags, bool wraps) {
  const std::string text = TextOf(control);
  if (text.empty()) return;
  const int line = LineHeight(control);
  const bool multiLine = wraps && (height >= 2 * line || text.find('\n') != std::string::npos);
  const SIZE need = Needed(control, text, flags, multiLine ? width : 0);
  char what[96];
  if (verbose) std::fprintf(report, "  %d %d \"%s\" need %ld x %ld have %d x %d%s\n", dialog, ::GetDlgCtrlID(control), text.c_str(), need.cx, need.cy, width, height, multiLine ? " wrapped" : "");
  if (need.cx > width) {
    std::snprintf(what, sizeof what, "width %d > %d", static_cast<int>(need.cx), width);
    Misfit(dialog, control, what);
  }
  if (need.cy > height) {
    std::snprintf(what, sizeof what, "height %d > %d", static_cast<int>(need.cy), height);
    Misfit(dialog, control, what);
  }
}

RECT ClientOf(HWND w) {
  RECT r{};
  ::GetClientRect(w, &r);
  return r;
}

void CheckStatic(int dialog, HWND control, int dpi) {
  (void)dpi;
  const LONG style = StyleOf(control);
  const LONG type = style & SS_TYPEMASK;
  if (style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS | SS_WORDELLIPSIS)) return;  // shortened on purpose
  const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  if (!wraps && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) return;  // pictures, frames
  const RECT r = ClientOf(control);
  CheckText(dialog, control, r.right, r.bottom, (style & SS_NOPREFIX) ? DT_NOPREFIX : 0, wraps);
}

void CheckButton(int dialog, HWND control, int dpi) {
  const LONG style = StyleOf(control);
  const LONG type = style & BS_TYPEMASK;
  if (style & (BS_ICON | BS_BITMAP)) return;
  const RECT r = ClientOf(control);
  const bool multiLine = (style & BS_MULTILINE) != 0;
  const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
  if (push) {
    // The button's raised edge and the focus rectangle inside it.
    const int edge = 2 * ::GetSystemMetrics(SM_CXEDGE) + 2;
    CheckText(dialog, control, r.right - edge, r.bottom - edge, 0, multiLine);
  } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
             type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
    // The box (13 pixels at 96 dpi) and the gap before the text.
    const int box = fw::ScaleForDpi(13, dpi) + fw::ScaleForDpi(4, dpi);
    CheckText(dialog, control, r.right - box, r.bottom, 0, multiLine);
  } else if (type == BS_GROUPBOX) {
    // The caption sits in the frame line, a little in from either end.
    const int inset = 2 * fw::ScaleForDpi(6, dpi);
    CheckText(dialog, control, r.right - inset, r.bottom, 0, false);
  }
}

// The column titles of a report list against their columns' widths.
void CheckListHeader(int dialog, HWND list) {
  HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  if (!header || !(StyleOf(header) & WS_VISIBLE)) return;
  const int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)) || !text[0]) continue;
    // The header's text margins: three times the system's edge at either side (Wine 8 does
    // not scale them with the DPI: a 192-dpi title of 184 pixels shows whole in 196).
    const int margins = 2 * 3 * ::GetSystemMetrics(SM_CXEDGE);
    const int need = static_cast<int>(Needed(header, text, DT_NOPREFIX, 0).cx) + margins;
    if (need > item.cxy) {
      char what[160];
      std::snprintf(what, sizeof what, "column %d \"%s\" width %d > %d", i, text, need, item.cxy);
      Misfit(dialog, list, what);
    }
  }
}

bool IsGroupBox(HWND w) {
  return ClassOf(w) == "Button" && (StyleOf(w) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A hidden static that only marks where something else goes.
bool IsMarker(HWND w, const RECT& r) {
  return ClassOf(w) == "Static" && r.right - r.left <= 2 && r.bottom - r.top <= 2;
}

std::vector<HWND> ShownChildren(HWND dialog) {
  std::vector<HWND> children;
  for (HWND w = ::GetWindow(dialog, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (StyleOf(w) & WS_VISIBLE) children.push_back(w);
  return children;
}

// Every shown control of `dialog` (not those of dialogs inside it): its text, its place inside
// the dialog and against its siblings. `skipOverlap` names controls laid over others on purpose.
void CheckDialog(int dialogId, HWND dialog, const std::vector<int>& skipOverlap = {}) {
  const int dpi = fw::WindowDpi(dialog);
  RECT client = ClientOf(dialog);
  ::MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const std::vector<HWND> children = ShownChildren(dialog);
  std::vector<HWND> placed;
  for (HWND w : children) {
    const std::string name = ClassOf(w);
    if (name == "#32770") continue;
    if (name == "Static") CheckStatic(dialogId, w, dpi);
    if (name == "Button") CheckButton(dialogId, w, dpi);
    if (name == "SysListView32") CheckListHeader(dialogId, w);
    RECT r{};
    ::GetWindowRect(w, &r);
    if (IsMarker(w, r)) continue;
    if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom) {
      char what[96];
      std::snprintf(what, sizeof what, "outside the dialog (%ld,%ld,%ld,%ld in %ld,%ld,%ld,%ld)", r.left - client.left,
                    r.top - client.top, r.right - client.left, r.bottom - client.top, 0L, 0L,
                    client.right - client.left, client.bottom - client.top);
      Misfit(dialogId, w, what);
    }
    bool skip = IsGroupBox(w);
    for (int id : skipOverlap) skip = skip || ::GetDlgCtrlID(w) == id;
    if (!skip) placed.push_back(w);
  }
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      RECT a{}, b{}, both{};
      ::GetWindowRect(placed[i], &a);
      ::GetWindowRect(placed[j], &b);
      if (::IntersectRect(&both, &a, &b)) {
        char what[64];
        std::snprintf(what, sizeof what, "overlaps %d", ::GetDlgCtrlID(placed[j]));
        Misfit(dialogId, placed[i], what);
      }
    }
}

// A page inside the main window must lie wholly inside its client area.
void CheckInside(int dialogId, HWND page, HWND frame) {
  RECT r{}, client = ClientOf(frame);
  ::GetWindowRect(page, &r);
  ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
  if (r.right > client.right || r.bottom > client.bottom) {
    char what[96];
    std::snprintf(what, sizeof what, "page %ld x %ld at %ld,%ld outside %ld x %ld", r.right - r.left, r.bottom - r.top,
                  r.left, r.top, client.right, client.bottom);
    std::fprintf(report, "misfit %d %d \"\" %s\n", dialogId, dialogId, what);
  }
}

// The window as it is on the screen, as a 24-bit BMP. Only its part on the screen: Wine's
// BitBlt from the screen gives an all-black picture for a rectangle that reaches past it (the
// main window is wider than a 1280-pixel screen at 192 dpi).
void Screenshot(HWND window, const std::string& path) {
  RECT r{};
  ::GetWindowRect(window, &r);
  const RECT screenRect = fw::VirtualScreenRect();
  if (!::IntersectRect(&r, &r, &screenRect)) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  fw::WindowDC screen(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  fw::Bitmap dib(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  fw::MemoryDC memory(screen.Get());
  if (!dib.Get() || !memory.Get()) return;
  {
    fw::SelectGuard select(memory.Get(), dib.Get());
    ::BitBlt(memory.Get(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY);
  }
  ::GdiFlush();
  const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + stride * h;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
  std::fwrite(bits, stride, h, f);
  std::fclose(f);
}

// A dialog of the program's templates with no code behind it, for dialogs that this program
// cannot reach without a network or a package.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void CheckTemplate(int templateId) {
  HWND dialog = ::CreateDialogParamA(fw::Module().Instance(), MAKEINTRESOURCEA(templateId), nullptr, &PlainProc, 0);
  if (!dialog) {
    std::fprintf(report, "misfit %d 0 \"\" not created\n", templateId);
    return;
  }
  ::ShowWindow(dialog, SW_SHOWNA);
  Pump(50);
  CheckDialog(templateId, dialog);
  ::DestroyWindow(dialog);
}

void ReportAwareness() {
  using GetContext = HANDLE(WINAPI*)();
  using Awareness = int(WINAPI*)(HANDLE);
  HMODULE user = ::GetModuleHandleA("user32.dll");
  auto context = reinterpret_cast<GetContext>(reinterpret_cast<void*>(::GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  auto awareness =
      reinterpret_cast<Awareness>(reinterpret_cast<void*>(::GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  std::fprintf(report, "aware %d\n", context && awareness ? awareness(context()) : -1);
  std::fprintf(report, "processAware %d\n", ::IsProcessDPIAware() ? 1 : 0);
}

void ReportDefaultSizes() {
  sys::SettingsStore& settings = sys::Settings();
  settings.DeleteValue("Desktopuhr", "cx");
  settings.DeleteValue("Desktopuhr", "cy");
  settings.DeleteValue("DockBar", "CY");
  for (const char* label : {"clock", "storedClock"}) {
    clk::DesktopClock clock{sys::Settings()};
    clock.SetSection("Desktopuhr");
    clock.CreateClockWindow(nullptr);
    RECT r{};
    ::GetWindowRect(clock.Hwnd(), &r);
    std::fprintf(report, "%s %ld %ld\n", label, r.right - r.left, r.bottom - r.top);
    clock.Destroy();
    settings.PutInt("Desktopuhr", "cx", 150);
    settings.PutInt("Desktopuhr", "cy", 150);
  }
  for (const char* label : {"bar", "storedBar"}) {
    ticker::TickerBar bar{sys::Settings()};
    bar.Create(nullptr);
    Pump(50);
    RECT r{};
    ::GetWindowRect(bar.Hwnd(), &r);
    std::fprintf(report, "%s %ld\n", label, r.bottom - r.top);
    if (label[0] == 'b') {
      // The icon buttons: their client size and the icon they hold.
      HWND button = ::GetDlgItem(bar.Hwnd(), IDB_BAR_MENU);
      const RECT c = ClientOf(button);
      ICONINFO icon{};
      BITMAP bitmap{};
      HICON handle = reinterpret_cast<HICON>(::SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0));
      if (handle && ::GetIconInfo(handle, &icon)) {
        ::GetObjectA(icon.hbmColor ? icon.hbmColor : icon.hbmMask, sizeof bitmap, &bitmap);
        if (icon.hbmColor) ::DeleteObject(icon.hbmColor);
        if (icon.hbmMask) ::DeleteObject(icon.hbmMask);
      }
      std::fprintf(report, "buttons %ld %ld %ld\n", c.right, c.bottom, bitmap.bmWidth);
      if (!shots.empty()) Screenshot(bar.Hwnd(), shots + "\\bar.bmp");
    }
    bar.Close();
    settings.PutInt("DockBar", "CY", 30);
  }
  settings.DeleteValue("Desktopuhr", "cx");
  settings.DeleteValue("Desktopuhr", "cy");
  settings.DeleteValue("DockBar", "CY");
}

struct PageCheck {
  int command;
  const char* name;
  int templateId;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                                    ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  fw::Module().Init(instance);
  if (__argc < 2) return 2;
  report = std::fopen(__argv[1], "w");
  if (!report) return 3;
  shots = __argc > 2 ? __argv[2] : "";
  verbose = std::getenv("GLIMMERFALL_LAYOUT_VERBOSE") != nullptr;

  std::fprintf(report, "dpi %d\n", fw::SystemDpi());
  ReportAwareness();
  ReportDefaultSizes();
  {
    app::Desktop desktop{sys::Settings()};
    app::MainDialog main(desktop, sys::Settings());
    if (!main.Create()) return 4;
    main.Show(SW_SHOW);
    Pump(100);
    CheckDialog(IDD_MAIN, main.Hwnd());
    const PageCheck pages[] = {
        {IDX_PAGE_SNOW, "snow", 210},         {IDX_PAGE_CLOCK, "clock", 223},   {IDX_PAGE_SCREENSAVER, "saver", 245},
        {IDX_PAGE_TICKER, "ticker", 269},     {IDX_PAGE_EXTRAS, "extras", 211}, {IDM_PAGE_INFO, "info", IDD_INFO},
    };
    for (const PageCheck& p : pages) {
      main.Send(WM_COMMAND, MAKEWPARAM(p.command, 0), 0);
      Pump(150);
      for (HWND page : ShownChildren(main.Hwnd())) {
        if (ClassOf(page) != "#32770") continue;
        CheckInside(p.templateId, page, main.Hwnd());
        CheckDialog(p.templateId, page);
        // The ticker page's sub-pages: the one shown now; the other below.
        for (HWND sub : ShownChildren(page))
          if (ClassOf(sub) == "#32770") CheckDialog(IDD_TICKER_SUBPAGE, sub);
      }
      ::RedrawWindow(main.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Pump(100);
      if (!shots.empty()) Screenshot(main.Hwnd(), shots + "\\" + p.name + ".bmp");
      if (p.command == IDX_PAGE_TICKER) {
        HWND page = main.TickerPage().Hwnd();
        ::SendMessageA(::GetDlgItem(page, IDX_TICKER_SHOW_OWN), BM_CLICK, 0, 0);
        Pump(150);
        for (HWND sub : ShownChildren(page))
          if (ClassOf(sub) == "#32770") CheckDialog(IDD_OWN_SOURCES, sub);
        ::RedrawWindow(main.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(100);
        if (!shots.empty()) Screenshot(main.Hwnd(), shots + "\\ticker_own.bmp");
        ::SendMessageA(::GetDlgItem(page, IDX_TICKER_SHOW_WEBMASTER), BM_CLICK, 0, 0);
      }
    }
    main.Destroy();
  }
  for (int id : {IDD_CLOCK_ROLE_QUESTION, IDD_PACKAGE, IDD_INSTALL, IDD_UNINSTALL, IDD_FEED_CHOICE}) CheckTemplate(id);
  {
    // The help window fits its view to itself: its own code, not the template alone.
    app::HelpDialog help("Glimmerfall Hilfe");
    if (help.Create(IDD_HELP, nullptr)) {
      help.Show(SW_SHOWNA);
      Pump(50);
      CheckDialog(IDD_HELP, help.Hwnd());
      help.Destroy();
    }
  }
  std::fprintf(report, "end\n");
  std::fclose(report);
  ::OleUninitialize();
  ::CoUninitialize();
  return 0;
}
