/*
 * Shows the help page in a dialog and falls back to the system's browser when the control cannot
 * show it. OpenHelp() runs the dialog modally, and WM_INITDIALOG leads to Start(), which builds
 * the address from the program path and HelpAnchor(), so the anchor must be set before. If the
 * control fails, OpenInSystemBrowser() writes the page resource to a file and opens that. Layout()
 * fits the view to the client area, from Start() and again on WM_SIZE.
 */
#include "app/help_window.h"

#include <shlobj.h>

#include "app/core/help_page.h"
#include "framework/module.h"
#include "framework/shell_open.h"
#include "res/main_window_ids.h"
#include "system/core/file_bytes.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace app {

namespace {

// The system's icons for ".hlp" files, fetched once per process and kept.
struct HelpIcons {
  HICON small = nullptr;
  HICON large = nullptr;
};

const HelpIcons& GetHelpIcons() {
  // The initialiser runs on the first call; a failed fetch is kept too, as null handles.
  static HelpIcons icons = [] {
    HelpIcons result;
    SHFILEINFOA info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the extension, so no such file need exist. The
    // return value is the system's image list, which must not be destroyed here.
    HIMAGELIST smallList = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA(
        ".hlp", FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    // The small and large system lists share their indexes, so this one serves both.
    int index = info.iIcon;
    HIMAGELIST largeList = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA(
        ".hlp", FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
    if (smallList) result.small = ImageList_GetIcon(smallList, index, ILD_NORMAL);
    if (largeList) result.large = ImageList_GetIcon(largeList, index, ILD_NORMAL);
    return result;
  }();
  return icons;
}


void CentreOnParent(HWND hwnd) {
  HWND parent = ::GetParent(hwnd);
  RECT outer{};
  // A hidden or missing parent gives no visible place to centre on, so the work area stands in.
  if (parent && ::IsWindowVisible(parent))
    ::GetWindowRect(parent, &outer);
  else
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &outer, 0);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  // A window 800 wide over an outer rectangle from 100 to 1100 gets its left edge at 100 + (1000 -
  // 800) / 2 = 200.
  int w = r.right - r.left, h = r.bottom - r.top;
  ::SetWindowPos(hwnd, nullptr, outer.left + (outer.right - outer.left - w) / 2,
                 outer.top + (outer.bottom - outer.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The help page resource's bytes; empty when it is missing.
std::string HelpPageResource() {
  HMODULE module = fw::Module().Instance();
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(IDR_HELP_PAGE), MAKEINTRESOURCEA(23));
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  // The length comes from the resource, as its data need not end in a null.
  return bytes ? std::string(static_cast<const char*>(bytes), ::SizeofResource(module, found)) : std::string();
}

// Keeps the backslash, so a file name can be appended directly. Without one in the path, npos + 1
// wraps to 0 and the result is empty.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

std::string TempFolder() {
  char temp[MAX_PATH] = {};
  const DWORD n = ::GetTempPathA(MAX_PATH, temp);
  // A result of MAX_PATH or more is the size needed, not a filled buffer; like 0, it yields an
  // empty string.
  return n > 0 && n < MAX_PATH ? std::string(temp) : std::string();
}

}  // namespace

std::string& HelpAnchor() {
  static std::string anchor;
  return anchor;
}

std::string HelpAddress(const std::string& programPath, const std::string& anchor) {
  return "res://" + programPath + "/209" + anchor;
}

HelpDialog::HelpDialog(std::string title, fw::Shell& shell) : shell_(shell), title_(std::move(title)) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    Start();
    return TRUE;
  });
  OnMessage(WM_SIZE, [this](fw::Msg& m) {
    Layout(LOWORD(m.lParam), HIWORD(m.lParam));
    return 0;
  });
  OnCommand(IDOK, [](fw::Msg&) { return 0; });  // Return leaves the help open
  OnMessage(WM_DESTROY, [this](fw::Msg& m) {
    // The browser goes while the dialog's child windows still exist; the message is then passed on
    // as unhandled.
    browser_.Destroy();
    m.handled = false;
    return 0;
  });
}

void HelpDialog::Start() {
  CentreOnParent(hwnd_);
  const HelpIcons& icons = GetHelpIcons();
  if (icons.small) Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
  if (icons.large) Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large));
  SetText(title_);
  address_ = HelpAddress(sys::ProgramPath(), HelpAnchor());
  HWND view = Item(IDP_HELP_BROWSER);
  ::SetWindowLongPtrA(view, GWL_EXSTYLE, ::GetWindowLongPtrA(view, GWL_EXSTYLE) | WS_EX_STATICEDGE);
  ::SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  // The order matters: Create() is tried once the engine is known to exist, and Navigate() once
  // the control does. A failure at one of these steps leads to the fallback.
  if (!fw::WebBrowserHost::HtmlEngineAvailable() || !browser_.Create(view) || !browser_.Navigate(address_)) {
    browser_.Destroy();
    OpenInSystemBrowser();
  }
  // A window larger than the screen (420 x 300 dialog units at 192 dpi on a 1280 x 1024
  // screen) is made smaller by Wine before this object sees its WM_SIZE: fit the view now.
  const RECT client = ClientRect();
  Layout(client.right, client.bottom);
}

void HelpDialog::OpenInSystemBrowser() {
  // Without an HTML engine the view stays empty: the page goes to a file of its own, beside
  // the program or else in the temporary folder, and the system's browser shows it.
  const std::string page = HelpPageResource();
  if (page.empty()) return;
  const std::string copy = HelpPageCopy(page, HelpAnchor());
  const std::string name = sys::ProgramName() + "_Hilfe.html";
  // The first folder that takes the file wins; a failed write, as in a read-only program folder,
  // moves on to the next.
  for (const std::string& folder : {FolderOf(sys::ProgramPath()), TempFolder()}) {
    if (folder.empty() || !sys::ReplaceFileBytes(folder + name, copy)) continue;
    fallbackPage_ = folder + name;
    break;
  }
  if (fallbackPage_.empty() || !shell_.Open(hwnd_, fallbackPage_, nullptr, SW_SHOWNORMAL)) return;
  // The view says where the help went.
  HWND view = Item(IDP_HELP_BROWSER);
  ::SetWindowLongPtrA(view, GWL_STYLE, (::GetWindowLongPtrA(view, GWL_STYLE) & ~SS_TYPEMASK) | SS_CENTER);
  ::SetWindowTextA(view, "\r\nDie Hilfe ist in Ihrem Browser geöffnet.");
}

void HelpDialog::Layout(int clientWidth, int clientHeight) {
  HWND view = Item(IDP_HELP_BROWSER);
  if (!view) return;
  RECT r{};
  ::GetWindowRect(view, &r);
  POINT topLeft{r.left, r.top};
  ::ScreenToClient(hwnd_, &topLeft);
  // The left margin is repeated on the right and 5 pixels stay free below: a 600 x 400 client area
  // with the view at (10, 40) gives 580 x 355.
  int width = clientWidth - 2 * topLeft.x;
  int height = clientHeight - topLeft.y - 5;
  ::SetWindowPos(view, nullptr, 0, 0, width > 0 ? width : 0, height > 0 ? height : 0,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  browser_.Resize();
}

void OpenHelp(const std::string& title) {
  HelpDialog dialog(title);
  dialog.DoModal(IDD_HELP, nullptr);
}

}  // namespace app
