/*
 * Fills the information page and turns its popup template into a child page. Create() makes the
 * dialog and then restyles it, while OnInitPage() puts in the program's name, the Windows version
 * and the path. The contact button runs the callback given to the constructor.
 */
#include "app/info_page.h"

#include <cstdio>

#include "system/core/program_info.h"
#include "system/process_state.h"
#include "res/main_window_ids.h"

namespace app {

std::string WindowsVersionText() {
  // GetVersionEx lies to programs without a compatibility manifest; ntdll tells the truth.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  // RtlGetVersion expects the structure's size to be set before the call.
  info.dwOSVersionInfoSize = sizeof info;
  HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                   reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                             : nullptr;
  // A status of 0 means success; otherwise the text is the bare "Windows".
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return "Windows";
  char text[96];
  std::snprintf(text, sizeof text, "Windows %lu.%lu (Build %lu)", info.dwMajorVersion, info.dwMinorVersion,
                info.dwBuildNumber);
  return text;
}

InfoPage::InfoPage(std::function<void()> contact) : contact_(std::move(contact)) {
  OnCommand(IDB_INFO_CONTACT, BN_CLICKED, [this](fw::Msg&) {
    if (contact_) contact_();
    return 0;
  });
}

HWND InfoPage::Create(HWND parent) {
  HWND hwnd = fw::Dialog::Create(IDD_INFO, parent);
  if (!hwnd) return nullptr;
  // The styles are changed here because SetParent() does not turn WS_POPUP into WS_CHILD itself;
  // SWP_FRAMECHANGED below makes the new frame take effect.
  ModifyStyle(WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_POPUP | WS_THICKFRAME | DS_MODALFRAME,
              WS_CHILD | DS_CONTROL);
  ModifyExStyle(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, WS_EX_CONTROLPARENT);
  ::SetParent(hwnd, parent);
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Hiding alone would leave the button open to the keyboard, so it is disabled too.
  HWND ok = Item(IDOK);
  ::EnableWindow(ok, FALSE);
  ::ShowWindow(ok, SW_HIDE);
  return hwnd;
}

void InfoPage::OnInitPage() {
  SetItemText(IDT_INFO_NAME, std::string(sys::kProgramName) + " " + sys::kProgramVersion);
  SetItemText(IDT_INFO_WINDOWS, WindowsVersionText());
  SetItemText(IDT_INFO_PATH, sys::ProgramPath());
}

}  // namespace app
