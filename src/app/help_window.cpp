#include "app/help_window.h"

#include <shlobj.h>

#include "system/process_state.h"
#include "res/main_window_ids.h"

namespace app {

namespace {

// The system's icons for ".hlp" files, fetched once per process and kept.
struct HelpIcons {
  HICON small = nullptr;
  HICON large = nullptr;
};

const HelpIcons& GetHelpIcons() {
  static HelpIcons icons = [] {
    HelpIcons result;
    SHFILEINFOA info{};
    HIMAGELIST smallList = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA(
        ".hlp", FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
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
  if (parent && ::IsWindowVisible(parent))
    ::GetWindowRect(parent, &outer);
  else
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &outer, 0);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  ::SetWindowPos(hwnd, nullptr, outer.left + (outer.right - outer.left - w) / 2,
                 outer.top + (outer.bottom - outer.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::string& HelpAnchor() {
  static std::string anchor;
  return anchor;
}

std::string HelpAddress(const std::string& programPath, const std::string& anchor) {
  return "res://" + programPath + "/209" + anchor;
}

HelpDialog::HelpDialog(std::string title) : title_(std::move(title)) {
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
  if (browser_.Create(view)) browser_.Navigate(address_);
  // A window larger than the screen (420 x 300 dialog units at 192 dpi on a 1280 x 1024
  // screen) is made smaller by Wine before this object sees its WM_SIZE: fit the view now.
  const RECT client = ClientRect();
  Layout(client.right, client.bottom);
}

void HelpDialog::Layout(int clientWidth, int clientHeight) {
  HWND view = Item(IDP_HELP_BROWSER);
  if (!view) return;
  RECT r{};
  ::GetWindowRect(view, &r);
  POINT topLeft{r.left, r.top};
  ::ScreenToClient(hwnd_, &topLeft);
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
