/*
 * Routes the bar's messages, registered once in the constructor, to the dock, the strip, the theme
 * painter and the menu commands. Create builds the window, fixes its height and frame, attaches
 * the dock and then the strip, and shows the result; Close detaches the dock before the window is
 * destroyed, and the bar can be created again afterwards. The height and frame thickness are kept
 * in pixels and feed sizing, layout and the menu's check mark. A menu choice is sent back to the
 * window as WM_COMMAND, so it reaches the handlers the constructor registered.
 */
#include "ticker/bar/ticker_bar.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>

#include "framework/dpi.h"
#include "framework/dpi_icons.h"
#include "framework/module.h"
#include "framework/shell_open.h"
#include "res/ticker_ids.h"
#include "system/settings_store.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {
namespace {

constexpr int kBarMenu = 242;
constexpr int kOptionsPageCommand = 1026;  // the main window's ticker page button
constexpr int kBarWidth = 300;
constexpr int kMinTrackWidth = 600;
constexpr int kMinTrackHeight = 20;
constexpr int kFramePixels = 1;       // the bar's frame at 96 dpi
constexpr int kSizingZonePixels = 4;  // how far in from the window's edge the bar is sized

struct ButtonIcon {
  int control;
  int icon;
};
// The row number is also the index into icons_, and LoadButtonIcons counts to six, so a new button
// needs a longer icons_ and a new loop bound as well.
constexpr ButtonIcon kButtons[] = {
    {IDB_BAR_MENU, IDI_BAR_MENU},       {IDB_BAR_OVERVIEW, IDI_BAR_OVERVIEW}, {IDB_BAR_CASCADE, IDI_BAR_CASCADE},
    {IDB_BAR_FORWARD, IDI_BAR_FORWARD}, {IDB_BAR_BACK, IDI_BAR_BACK},         {IDB_BAR_SPARE, IDI_BAR_SPARE},
};
// A button's position in its array is its slot on that side. Layout passes the two lengths, 2 and
// 3, to StripBox as plain numbers, so they must change together with these arrays.
constexpr int kLeftButtons[] = {IDB_BAR_MENU, IDB_BAR_OVERVIEW};
constexpr int kRightButtons[] = {IDB_BAR_CASCADE, IDB_BAR_FORWARD, IDB_BAR_BACK};  // from the right edge

struct SystemCommand {
  int id;
  const char* label;
  const char* arguments;  // for rundll32.exe
};
// BuildMenu makes the menu items from these rows and the constructor's range handler looks the
// chosen id up again. An id outside IDM_BAR_SYSTEM_FIRST to IDM_BAR_SYSTEM_LAST would show in the
// menu but start nothing.
constexpr SystemCommand kSystemCommands[] = {
    {8002, "&Systemeigenschaften", "shell32.dll,Control_RunDLL sysdm.cpl,,0"},
    {8003, "&Schriftarten", "shell32.dll, SHHelpShortcuts_RunDLL FontsFolder"},
    {8004, "&Anzeige", "shell32.dll,Control_RunDLL desk.cpl,,4"},
    {8005, "&Installierte Software", "shell32.dll,Control_RunDLL appwiz.cpl,,0"},
    {8006, "&Drucker", "shell32.dll, SHHelpShortcuts_RunDLL PrintersFolder"},
    {8007, "&Netzwerklaufwerke verbinden", "shell32.dll, SHHelpShortcuts_RunDLL Connect"},
    {8008, "&Netzwerklaufwerke trennen", "shell32.dll, SHHelpShortcuts_RunDLL Disconnect"},
};

// Called for each top-level window, whichever program owns it. The message is posted, so a window
// that does not respond cannot hold up the opening of the bar.
BOOL CALLBACK DeactivateToolTips(HWND window, LPARAM) {
  char name[32] = {};
  if (::GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "tooltips_class32") == 0)
    ::PostMessageA(window, TTM_ACTIVATE, FALSE, 0);
  // TRUE keeps the enumeration going; FALSE would end it at this window.
  return TRUE;
}

// Compares the last four characters without regard to case: "Start.HTM" passes, "start.html" does
// not, since its tail is "html". The length test keeps size() - 4 from wrapping round for shorter
// strings.
bool EndsWithHtm(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast to unsigned char matters for umlauts: std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".htm";
}

void Place(HWND control, const Box& b) {
  ::SetWindowPos(control, nullptr, b.left, b.top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The visual-style functions, looked up at run time; without them the bar keeps the plain
// dialog background.
class TickerBar::Theme {
 public:
  Theme() : library_(::LoadLibraryA("UxTheme.dll")) {
    // Without the library the four pointers stay null, and Present() then reports false.
    if (!library_) return;
    open_ = Lookup<OpenFn>("OpenThemeData");
    close_ = Lookup<CloseFn>("CloseThemeData");
    draw_ = Lookup<DrawFn>("DrawThemeBackground");
    parent_ = Lookup<ParentFn>("DrawThemeParentBackground");
  }
  ~Theme() {
    if (library_) ::FreeLibrary(library_);
  }
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  // All four functions or none: PaintTaskbar calls each of them without a further test.
  bool Present() const { return open_ && close_ && draw_ && parent_; }
  // The taskbar's background (part 1); false when the current style has none.
  bool PaintTaskbar(HWND window, HDC dc, const RECT& r) const {
    if (!Present()) return false;
    HANDLE theme = open_(window, L"TASKBAR");
    if (!theme) return false;
    // The parent's background goes down first, because the theme part may be partly transparent
    // and is drawn over it.
    parent_(window, dc, &r);
    draw_(theme, dc, 1, 0, &r, nullptr);
    close_(theme);
    return true;
  }

 private:
  using OpenFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
  using CloseFn = HRESULT(WINAPI*)(HANDLE);
  using DrawFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
  using ParentFn = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
  template <class F>
  F Lookup(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(library_, name)));
  }
  HMODULE library_;
  OpenFn open_ = nullptr;
  CloseFn close_ = nullptr;
  DrawFn draw_ = nullptr;
  ParentFn parent_ = nullptr;
};

TickerBar::TickerBar(sys::SettingsStore& settings, fw::Shell& shell)
    : settings_(settings), strip_(settings, shell), shell_(shell) {
  // The docking object sees every message first.
  auto dock = [this](fw::Msg& m) {
    LRESULT result = 0;
    // The dock decides whether the message is finished; one it leaves unhandled stays open to
    // other handling.
    m.handled = dock_.HandleMessage(m.message, m.wParam, m.lParam, result);
    return result;
  };
  // A message the dock needs must be in this list or it never gets there. CallbackMessage() is
  // asked of the dock at run time, so it is added to the fixed ones here.
  for (UINT message : std::initializer_list<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_NCHITTEST, WM_TIMER,
                       WM_ACTIVATE, WM_WINDOWPOSCHANGED, WM_DESTROY, dock_.CallbackMessage()})
    OnMessage(message, dock);

  OnMessage(WM_SIZE, [this](fw::Msg& m) {
    Layout(LOWORD(m.lParam), HIWORD(m.lParam));
    return 0;
  });
  // Docked on a monitor of another DPI: the button icons for it; others may act on it too.
  OnMessage(WM_DPICHANGED, [this](fw::Msg& m) {
    const int dpi = fw::DpiOfChange(m.wParam);
    LoadButtonIcons(dpi);
    // Must come before the SetWindowPos call: SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE
    // again, and that handler reads the new frame_.
    SetFrameForDpi(dpi);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m.handled = false;
    return 0;
  });
  // A thin frame: the system's sizing frame took 6 of the bar's 22 pixels under Wine at 96 dpi
  // (8 at 192 dpi), more where frames are wider, and left the buttons 12 pixels high, too low
  // for their 16-pixel icons. The outer pixels still size the bar (AppBarDock).
  OnMessage(WM_NCCALCSIZE, [this](fw::Msg& m) {
    // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
    // window; otherwise it points to a bare RECT. Either is shrunk in place to the client area: a
    // window 22 pixels high with a frame of 1 keeps 20.
    RECT* r = m.wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.lParam)->rgrc[0] : reinterpret_cast<RECT*>(m.lParam);
    ::InflateRect(r, -frame_, -frame_);
    return LRESULT{0};
  });
  OnMessage(WM_GETMINMAXINFO, [](fw::Msg& m) {
    auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam);
    info->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
    return 0;
  });
  OnMessage(WM_ERASEBKGND, [this](fw::Msg& m) {
    // If nothing was painted the message stays unhandled, so the dialog's ordinary background is
    // used.
    m.handled = PaintBackground(reinterpret_cast<HDC>(m.wParam));
    return m.handled ? 1 : 0;
  });
  OnCommand(IDOK, [](fw::Msg&) { return 0; });  // Enter must not close the bar
  OnCommand(IDM_BAR_CLOSE, [this](fw::Msg&) {
    Close();
    // Runs only for the menu's close command, after the bar is shut; a Close() from the owner or
    // the destructor does not call it.
    if (closedByMenu_) closedByMenu_();
    return 0;
  });
  OnCommand(IDB_BAR_MENU, BN_CLICKED, [this](fw::Msg&) {
    ShowMenu();
    return 0;
  });
  OnCommand(IDB_BAR_OVERVIEW, BN_CLICKED, [this](fw::Msg&) {
    OpenOverview();
    return 0;
  });
  OnCommand(IDB_BAR_CASCADE, BN_CLICKED, [this](fw::Msg&) {
    Cascade();
    return 0;
  });
  OnCommand(IDM_BAR_CASCADE, [this](fw::Msg&) {
    Cascade();
    return 0;
  });
  OnCommand(IDB_BAR_FORWARD, BN_CLICKED, [this](fw::Msg&) {
    strip_.Step(true);
    return 0;
  });
  OnCommand(IDB_BAR_BACK, BN_CLICKED, [this](fw::Msg&) {
    strip_.Step(false);
    return 0;
  });
  OnCommand(IDM_BAR_OPTIONS, [this](fw::Msg&) {
    ShowOptions();
    return 0;
  });
  OnCommand(IDM_BAR_TILE_HORIZONTAL, [](fw::Msg&) {
    ::TileWindows(nullptr, MDITILE_HORIZONTAL, nullptr, 0, nullptr);
    return 0;
  });
  OnCommand(IDM_BAR_TILE_VERTICAL, [](fw::Msg&) {
    ::TileWindows(nullptr, MDITILE_VERTICAL, nullptr, 0, nullptr);
    return 0;
  });
  OnCommand(IDM_BAR_MAXIMISE, [](fw::Msg&) { return 0; });
  OnCommandRange(IDM_BAR_SYSTEM_FIRST, IDM_BAR_SYSTEM_LAST, -1, [this](fw::Msg& m) {
    // An id in the range without a row in the table does nothing.
    for (const SystemCommand& c : kSystemCommands)
      if (c.id == m.Id()) shell_.Open(nullptr, "rundll32.exe", c.arguments, SW_SHOWNORMAL);
    return 0;
  });
  OnCommandRange(IDM_BAR_SIZE_FIRST, IDM_BAR_SIZE_LAST, -1, [this](fw::Msg& m) {
    // Undoes SizeCommandOfHeight, with which BuildMenu coded the height into the command id.
    SetBarHeight(HeightOfSizeCommand(m.Id()));
    return 0;
  });
  OnCommand(IDM_BAR_ALWAYS_IN_FRONT, [this](fw::Msg&) {
    // "Always in front" is the opposite of auto-hide, so choosing it flips auto-hide; BuildMenu
    // shows the check mark while auto-hide is off.
    dock_.SetAutoHide(!dock_.AutoHide());
    return 0;
  });
}

TickerBar::~TickerBar() { Close(); }

// The order matters: the frame is set before the window is resized, the dock is attached before it
// is given edges, and the strip gets its mode and items before it starts. A call while the bar is
// open returns at once and leaves the earlier options window in place.
bool TickerBar::Create(HWND optionsWindow) {
  if (IsOpen()) return true;
  options_ = optionsWindow;
  ::EnumWindows(&DeactivateToolTips, 0);
  if (!fw::Dialog::Create(IDD_TICKER_BAR, nullptr)) return false;
  // Kept after Close, so a bar that is opened again does not load the library twice.
  if (!theme_) theme_ = std::make_unique<Theme>();
  themed_ = theme_->Present();

  LoadButtonIcons(fw::WindowDpi(hwnd_));
  ::ShowWindow(Item(IDOK), SW_HIDE);
  ::ShowWindow(Item(IDB_BAR_SPARE), SW_HIDE);

  // A stored height is pixels; without one the bar is as tall for the eye as 22 pixels at 96 dpi.
  height_ = settings_.GetOr(kBarHeightSetting, DefaultBarHeight(fw::WindowDpi(hwnd_)));
  fw::KeepPixelsOnDpiChange(hwnd_);  // its height is pixels; Layout places the buttons
  SetFrameForDpi(fw::WindowDpi(hwnd_));
  ::SetWindowPos(hwnd_, nullptr, 0, 0, kBarWidth, height_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  dock_.Attach(hwnd_);
  dock_.SetAllowedEdges(kTopAndBottom);

  strip_.mode = settings_.Get(kDisplayModeSetting);
  strip_.Attach(Item(IDT_BAR_STRIP));
  // A strip that is opened again still has its items, so the hints do not replace them.
  if (strip_.Items().Empty()) strip_.SetNews(NewsItemList{});  // the hints until news arrive
  strip_.Start();

  // Each opening starts at the top without auto-hide, whatever was set before the bar was closed.
  dock_.SetAutoHide(false);
  dock_.SetEdge(kEdgeTop);
  Show(SW_SHOWNA);
  return true;
}

void TickerBar::Close() {
  // Makes a second call harmless, as when the destructor follows the menu's close command.
  if (!hwnd_) return;
  // Destroy() lets go of the window before it goes, so its WM_DESTROY does not reach us.
  dock_.Detach();
  Destroy();
}

// Runs on each WM_SIZE with the client size. The index passed to the box functions counts from the
// left edge for the first group and from the right edge for the second; the strip takes its box
// from the number of buttons on either side.
void TickerBar::Layout(int width, int height) {
  const int step = ButtonStep(fw::WindowDpi(hwnd_));
  int i = 0;
  for (int id : kLeftButtons) Place(Item(id), LeftButtonBox(i++, height, step));
  i = 0;
  for (int id : kRightButtons) Place(Item(id), RightButtonBox(i++, width, height, step));
  Place(Item(IDT_BAR_STRIP), StripBox(2, 3, width, height, step));
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TickerBar::SetFrameForDpi(int dpi) {
  frame_ = fw::ScaleForDpi(kFramePixels, dpi);
  dock_.SetSizingZone(fw::ScaleForDpi(kSizingZonePixels, dpi));
}

void TickerBar::LoadButtonIcons(int dpi) {
  for (int i = 0; i < 6; ++i) {
    HICON icon = fw::LoadIconForDpi(kButtons[i].icon, 16, dpi);
    ::SendDlgItemMessageA(hwnd_, kButtons[i].control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    icons_[i].Reset(icon);  // the old one only once the button has let go of it
  }
}

// False means nothing was drawn, either for want of the theme functions or because the current
// style has no taskbar class.
bool TickerBar::PaintBackground(HDC dc) {
  if (!themed_ || !theme_) return false;
  const RECT r = ClientRect();
  return theme_->PaintTaskbar(hwnd_, dc, r);
}

// Loads a fresh menu each time, so the check marks reflect the present height and auto-hide state.
// Returns null when the resource or its second popup is missing.
HMENU TickerBar::BuildMenu(fw::MenuHandle& menu) const {
  menu.Reset(::LoadMenuA(fw::Module().Instance(), MAKEINTRESOURCEA(kBarMenu)));
  HMENU popup = menu.Get() ? ::GetSubMenu(menu.Get(), 1) : nullptr;
  if (!popup) return nullptr;
  for (int i = 0, n = ::GetMenuItemCount(popup); i < n; ++i) {
    char text[64] = {};
    ::GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    HMENU system = ::GetSubMenu(popup, i);
    // The submenu is found by its text, ampersand included, so renaming it in the resource would
    // leave the system commands out. Its first item is removed before the table's rows are added.
    if (!system || lstrcmpA(text, "&Systembefehle") != 0) continue;
    ::DeleteMenu(system, 0, MF_BYPOSITION);
    for (const SystemCommand& c : kSystemCommands) ::AppendMenuA(system, MF_STRING, c.id, c.label);
  }
  // Once appended to the popup, this submenu belongs to it and is destroyed along with `menu`.
  HMENU sizes = ::CreatePopupMenu();
  // Heights go up in steps of two from the minimum. A stored height that falls between two steps
  // is still used by the bar but gets no check mark.
  for (int h = kMinBarHeight; h <= kMaxBarHeight; h += 2) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", h);
    ::AppendMenuA(sizes, MF_STRING | (h == height_ ? MF_CHECKED : 0), SizeCommandOfHeight(h), label);
  }
  ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "Größe");
  ::AppendMenuA(popup, MF_STRING | (dock_.AutoHide() ? 0 : MF_CHECKED), IDM_BAR_ALWAYS_IN_FRONT,
                "&Immer im Vordergrund");
  return popup;
}

void TickerBar::ShowMenu() {
  fw::MenuHandle menu;
  HMENU popup = BuildMenu(menu);
  if (!popup) return;
  RECT button{};
  ::GetWindowRect(Item(IDB_BAR_MENU), &button);
  // TPM_RETURNCMD hands the chosen id back instead of sending it to the window; 0 means the menu
  // was dismissed.
  const UINT command = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                          button.left, button.bottom + 1, 0, hwnd_, nullptr));
  // The menu is released before the command runs, since the command may close the bar.
  menu.Reset();
  if (command) Send(WM_COMMAND, command, 0);
}

void TickerBar::OpenOverview() {
  // The path is a setting, which a package may bring: only the overview page is opened.
  const std::string path = settings_.Get(kOverviewPageSetting);
  // A missing file fails here too, and the button then does nothing.
  if (!EndsWithHtm(path) || ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  shell_.Open(nullptr, path, nullptr, SW_SHOWMAXIMIZED);
}

void TickerBar::Cascade() {
  dock_.Register(false);
  // Setting the edge it already has is meant for its effect on the docking, not to move the bar
  // elsewhere, and it comes before the other windows are arranged.
  dock_.SetEdge(dock_.Edge());
  ::CascadeWindows(nullptr, MDITILE_SKIPDISABLED, nullptr, 0, nullptr);
}

void TickerBar::SetBarHeight(int height) {
  // Clamped before it is stored, so neither height_ nor the setting takes an out-of-range value
  // from here.
  height_ = ClampBarHeight(height);
  settings_.Put(kBarHeightSetting, height_);
  Box size = dock_.SizeRect();
  // Only the bottom moves: with top at 100 and a height of 30 it becomes 130. A docked bar is then
  // placed again through its edge, while a floating one is resized directly and keeps its
  // position.
  size.bottom = size.top + height_;
  dock_.SetSizeRect(size);
  if (dock_.Edge() != kEdgeFloat)
    dock_.SetEdge(dock_.Edge());
  else
    ::SetWindowPos(hwnd_, nullptr, 0, 0, size.Width(), height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TickerBar::ShowOptions() {
  // The options window belongs to someone else and may have been destroyed since Create.
  if (!options_ || !::IsWindow(options_)) return;
  if (!::IsWindowVisible(options_)) ::ShowWindow(options_, SW_SHOWNORMAL);
  ::SetForegroundWindow(options_);
  ::SendMessageA(options_, WM_COMMAND, kOptionsPageCommand, 0);
}

}  // namespace ticker
