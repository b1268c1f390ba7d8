#include "app/main_dialog.h"

#include <algorithm>
#include <cstdio>

#include "app/activation_answer.h"
#include "app/core/app_settings.h"
#include "framework/core/drawn_size.h"
#include "framework/dpi.h"
#include "framework/dpi_icons.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/shell_open.h"
#include "res/app_ids.h"
#include "package/core/carried_settings.h"
#include "package/package_output.h"
#include "res/main_window_ids.h"
#include "system/core/program_info.h"
#include "system/process_state.h"
#include "system/settings_store.h"

namespace app {

namespace {

HWND g_mainWindow = nullptr;

// Commands 2191-2195 belong to the extras page: the main window hands them on to it.
constexpr int kExtrasCommandFirst = 2191;
constexpr int kExtrasCommandLast = 2195;
// The banner as drawn for the widths its control has at 96, 120, 144 and 192 dpi.
constexpr fw::DrawnSize kBannerSizes[] = {
    {720, IDR_BANNER}, {812, IDR_BANNER_125}, {1015, IDR_BANNER_150}, {1320, IDR_BANNER_200}};
// The tray icon's id towards the shell.
constexpr UINT kTrayIconId = 220;
// On activation the topmost windows are put on top again: once the focus is set (a posted
// message), then after 250, 750, 1750 and 3750 ms (the waits double up to 2 s).
constexpr UINT kRaiseTopmostMessage = WM_APP + 101;
constexpr UINT_PTR kRaiseTopmostTimer = 1;
constexpr UINT kFirstRaiseAgainMs = 250;
constexpr UINT kLastRaiseAgainMs = 2000;

constexpr int kPageIds[] = {IDX_PAGE_SNOW, IDX_PAGE_CLOCK, IDM_PAGE_INFO, IDX_PAGE_EXTRAS, IDX_PAGE_SCREENSAVER,
                            IDX_PAGE_TICKER};

bool IsPageId(int id) {
  for (int p : kPageIds)
    if (p == id) return true;
  return false;
}

}  // namespace

HWND MainWindow() { return g_mainWindow; }

MainDialog::MainDialog(Desktop& desktop, sys::SettingsStore& settings, fw::Shell& shell)
    : desktop_(desktop),
      settings_(settings),
      shell_(shell),
      banner_(settings),
      customised_(shell),
      snow_(desktop.Snow()),
      clock_(desktop.Clock(), settings),
      saver_(settings),
      ticker_(desktop.Ticker(), settings, shell),
      info_([this] { OpenMakerSite("?Kontakt"); }),
      extras_(settings) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    Init();
    return TRUE;
  });
  // On a monitor of another DPI: the icons for it. The banner picks its bitmap itself when its
  // control is resized. Others may act on the message too.
  OnMessage(WM_DPICHANGED, [this](fw::Msg& m) {
    fw::SetWindowIcons(hwnd_, IDI_PROGRAM, bigIcon_, smallIcon_, fw::DpiOfChange(m.wParam));
    m.handled = false;
    return 0;
  });
  OnMessage(WM_CTLCOLORSTATIC, [this](fw::Msg& m) {
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    ::SetTextColor(dc, RGB(0, 0, 128));
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(hollow_);
  });
  OnMessage(WM_ACTIVATE, [this](fw::Msg& m) {
    if (LOWORD(m.wParam) == WA_INACTIVE && HIWORD(m.wParam) != 0) {
      HideToTray(hwnd_, true);
      return 0;
    }
    if (LOWORD(m.wParam) != WA_INACTIVE) RaiseTopmostSoon();
    m.handled = false;
    return 0;
  });
  OnMessage(kRaiseTopmostMessage, [this](fw::Msg&) {
    desktop_.Snow().RaiseIntoBand();
    return 0;
  });
  OnMessage(WM_TIMER, [this](fw::Msg& m) {
    if (m.wParam != kRaiseTopmostTimer) {
      m.handled = false;
      return 0;
    }
    desktop_.Snow().RaiseIntoBand();
    raiseAgainMs_ *= 2;
    if (raiseAgainMs_ > kLastRaiseAgainMs)
      ::KillTimer(hwnd_, kRaiseTopmostTimer);
    else
      ::SetTimer(hwnd_, kRaiseTopmostTimer, raiseAgainMs_, nullptr);
    return 0;
  });
  OnMessage(WM_SIZE, [this](fw::Msg& m) {
    if (m.wParam == SIZE_MINIMIZED) HideToTray(hwnd_, true);
    m.handled = false;
    return 0;
  });
  OnCommand(IDOK, [](fw::Msg&) { return 0; });
  OnCommand(IDCANCEL, [this](fw::Msg&) {
    OnCancel();
    return 0;
  });
  OnCommand(IDM_TRAY_TOGGLE, [this](fw::Msg&) {
    ToggleMainWindow();
    return 0;
  });
  OnCommand(IDM_TRAY_SNOW, [this](fw::Msg&) {
    desktop_.SwitchSnow();
    return 0;
  });
  OnCommand(IDM_TRAY_CLOCK, [this](fw::Msg&) {
    desktop_.SwitchClock();
    return 0;
  });
  OnCommand(IDM_TRAY_TICKER, [this](fw::Msg&) {
    desktop_.SwitchTicker();
    return 0;
  });
  OnMessage(sys::ActivationMessage(), [this](fw::Msg&) { return AnswerActivation(hwnd_); });
  OnMessage(WM_COPYDATA, [this](fw::Msg& m) {
    OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(m.lParam));
    return 0;
  });
  for (int id : kPageIds)
    OnCommand(id, 0, [this, id](fw::Msg&) {
      SwitchPage(id);
      return 0;
    });
  OnCommand(IDB_PROGRAM_MENU, 0, [this](fw::Msg&) {
    ShowProgramMenu();
    return 0;
  });
  OnCommandRange(kExtrasCommandFirst, kExtrasCommandLast, 0, [this](fw::Msg& m) {
    for (const PageSlot& slot : pages_)
      if (slot.id == IDX_PAGE_EXTRAS && slot.page->Hwnd()) ::SendMessageA(slot.page->Hwnd(), WM_COMMAND, m.Id(), 0);
    return 0;
  });
  OnCommand(IDB_EXIT, [this](fw::Msg& m) {
    Exit(m.Code());
    return 0;
  });
  OnCommand(IDM_REPORT_FAULT, [this](fw::Msg&) {
    OpenMakerSite(std::string("?Kontakt&Betreff=Fehler in ") + sys::kProgramName);
    return 0;
  });
  OnCommand(IDM_CONTACT, [this](fw::Msg&) {
    OpenMakerSite("?Kontakt");
    return 0;
  });
  OnCommand(IDM_MORE_FREEWARE, [this](fw::Msg&) {
    OpenMakerSite("?Freeware");
    return 0;
  });
  OnCommand(IDM_SUGGESTION, [this](fw::Msg&) {
    OpenMakerSite(std::string("?Kontakt&Betreff=Verbesserungsvorschlag für ") + sys::kProgramName);
    return 0;
  });
  OnCommand(IDM_RECOMMEND, [this](fw::Msg&) {
    extras_.Recommend(hwnd_);
    return 0;
  });
  OnCommand(IDM_SEND_BY_MAIL, [this](fw::Msg&) {
    extras_.SendProgram(hwnd_);
    return 0;
  });
  OnMessage(kTrayCallbackMessage, [this](fw::Msg& m) {
    OnTrayCallback(static_cast<UINT>(m.lParam));
    return 0;
  });
}

MainDialog::~MainDialog() {
  if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) {
    loop->RemoveFilter(this);
    loop->RemoveIdleHandler(this);
  }
  tray_.Remove();
  // Not reached through OnDestroyed once this object is going.
  desktop_.Stop();
  if (g_mainWindow == hwnd_) g_mainWindow = nullptr;
}

HWND MainDialog::Create() { return fw::Dialog::Create(IDD_MAIN, nullptr); }

bool MainDialog::PreTranslateMessage(MSG&) { return false; }  // the loop does the dialog keys

void MainDialog::OnIdle() {}

void MainDialog::Init() {
  g_mainWindow = hwnd_;
  maker_ = sys::LoadMakerAddresses(settings_);
  hollow_ = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  banner_.Attach(Item(IDP_BANNER));
  banner_.ShowDrawnPicture(kBannerSizes);
  banner_.RefreshFromSettings();
  SetUpCustomisedLine();
  CreatePages();
  tray_.SetOwner(hwnd_);
  CentreOnScreen();
  fw::SetWindowIcons(hwnd_, IDI_PROGRAM, bigIcon_, smallIcon_);
  if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) {
    loop->AddFilter(this);
    loop->AddIdleHandler(this);
  }
  // The taskbar draws its icons at the system's DPI, whichever monitor this window is on: the
  // size SM_CXSMICON gives there (Wine 8 too: 16, 20, 24, 32 at 96, 120, 144, 192 dpi).
  trayIcon_.Reset(fw::LoadIconForDpi(IDI_TRAY, 16, fw::SystemDpi()));
  tray_.Start(kTrayIconId, trayIcon_.Get(), sys::kProgramName, true);
  int start = settings_.Get(kStartPageSetting);
  if (IsPageId(start) && !HasPage(start)) start = IDX_PAGE_SNOW;
  Send(WM_COMMAND, MAKEWPARAM(start, 0), 0);
  SetText(sys::MainWindowTitle(sys::kProgramName));
}

void MainDialog::SetUpCustomisedLine() {
  std::string address = settings_.Get(package::kReceivedHomepageSetting);
  std::string name = settings_.Get(package::kReceivedNameSetting);
  if (sys::HoldsMakerDomain(maker_, address)) address.clear();
  if (name.empty()) return;
  customised_.Attach(Item(IDT_CUSTOMISED));
  customised_.SetTarget(address);
  customised_.SetLabel("Angepasst durch : " + name);
}

void MainDialog::PlaceAtCorner(HWND page) {
  RECT corner{};
  ::GetWindowRect(Item(IDT_PAGE_CORNER), &corner);
  POINT p{corner.left, corner.top};
  ::ScreenToClient(hwnd_, &p);
  // The information page keeps the size its caption and frame gave it, which at a high DPI
  // reaches past the main window's bottom edge: such a page is cut to the client area.
  RECT placed{}, client{};
  ::GetWindowRect(page, &placed);
  ::GetClientRect(hwnd_, &client);
  const int width = std::min<int>(placed.right - placed.left, client.right - p.x);
  const int height = std::min<int>(placed.bottom - placed.top, client.bottom - p.y);
  const bool fits = width == placed.right - placed.left && height == placed.bottom - placed.top;
  ::SetWindowPos(page, nullptr, p.x, p.y, width, height, (fits ? SWP_NOSIZE : 0) | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainDialog::CreatePages() {
  pages_.clear();
  auto add = [this](int id, fw::Dialog& page, HWND hwnd) {
    if (!hwnd) return;
    PlaceAtCorner(hwnd);
    pages_.push_back({id, &page});
  };
  // The features start before the pages that show them.
  desktop_.Ticker().SetPictureHandlers([this] { desktop_.Clock().Clock().Reload(); },
                                       [this] { banner_.RefreshFromSettings(); });
  desktop_.Start(hwnd_);
  add(IDM_PAGE_INFO, info_, info_.Create(hwnd_));
  add(IDX_PAGE_CLOCK, clock_, clock_.Create(hwnd_));
  add(IDX_PAGE_SNOW, snow_, snow_.Create(hwnd_));
  add(IDX_PAGE_TICKER, ticker_, ticker_.Create(hwnd_));
  add(IDX_PAGE_EXTRAS, extras_, extras_.Create(hwnd_));
  add(IDX_PAGE_SCREENSAVER, saver_, saver_.Create(hwnd_));
}

bool MainDialog::HasPage(int id) const {
  for (const PageSlot& slot : pages_)
    if (slot.id == id && slot.page->Hwnd()) return true;
  return false;
}

void MainDialog::SwitchPage(int id) {
  if (pageSwitchBusy_ || !IsPageId(id)) return;
  // A button whose page is not there would hide every page and be stored as the start page.
  if (!HasPage(id)) return;
  currentPage_ = id;
  pageSwitchBusy_ = true;
  settings_.Put(kStartPageSetting, id);
  for (int pageId : kPageIds) {
    for (const PageSlot& slot : pages_)
      if (slot.id == pageId && slot.page->Hwnd()) ::ShowWindow(slot.page->Hwnd(), pageId == id ? SW_SHOW : SW_HIDE);
    if (HWND button = Item(pageId)) ::SendMessageA(button, BM_SETCHECK, pageId == id ? 1 : 0, 0);
  }
  pageSwitchBusy_ = false;
}

void MainDialog::OnCancel() {
  if (package::CloseMarkerExists())
    Exit(0);
  else
    HideToTray(hwnd_, true);
}

void MainDialog::Exit(int code) {
  tray_.Remove();
  Destroy();
  ::PostQuitMessage(code);
}

void MainDialog::ToggleMainWindow() {
  if (::ShowWindow(hwnd_, SW_SHOWNA)) {
    HideToTray(hwnd_, true);
  } else {
    ::SetForegroundWindow(hwnd_);
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
}

void MainDialog::RaiseTopmostSoon() {
  // Under Wine without a window manager every window is placed by Wine itself, and it raises
  // the top-level window that takes the focus above all others on the display, topmost ones
  // included, though Windows' own order keeps them first: when a control of this window gets
  // the focus, and again when the display reports this window mapped while it holds the focus
  // (after it is shown). Only a fresh move into the topmost band raises them back. The focus
  // is set by the dialog's default handling of the activation, after this message: a posted
  // message comes after it. The map is reported with the thread's display events, which no
  // message follows and which come late when the display is busy (a raise 340 ms after the
  // activation was seen to come before it, with a hundred flakes starting): the raise is
  // repeated a few times over the next seconds.
  Post(kRaiseTopmostMessage, 0, 0);
  raiseAgainMs_ = kFirstRaiseAgainMs;
  ::SetTimer(hwnd_, kRaiseTopmostTimer, raiseAgainMs_, nullptr);
}

std::string MainDialog::TopicAddressFor(int topic) const {
  const auto& topics = sys::KnowledgeTopics();
  if (topic < 1 || topic > static_cast<int>(topics.size())) return std::string();
  return sys::TopicAddress(maker_, topics[static_cast<size_t>(topic - 1)], sys::kProgramName);
}

void MainDialog::ShowProgramMenu() {
  fw::MenuHandle menu(::LoadMenuA(fw::Module().Instance(), MAKEINTRESOURCEA(IDM_PROGRAM_MENU)));
  if (!menu.Get()) return;
  HMENU info = ::GetSubMenu(menu.Get(), 0);
  HMENU knowledge = nullptr;
  for (int i = 0, n = ::GetMenuItemCount(info); i < n; ++i) {
    char text[64] = {};
    ::GetMenuStringA(info, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (lstrcmpA(text, "*Wissenswertes") == 0) knowledge = ::GetSubMenu(info, i);
  }
  const auto& topics = sys::KnowledgeTopics();
  if (knowledge)
    for (size_t i = 0; i < topics.size(); ++i)
      ::AppendMenuA(knowledge, MF_STRING, i + 1, topics[i].c_str());
  RECT button{};
  ::GetWindowRect(Item(IDB_PROGRAM_MENU), &button);
  int command = static_cast<int>(::TrackPopupMenu(info, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, button.left,
                                                  button.bottom, 0, hwnd_, nullptr));
  if (command >= 1 && command <= static_cast<int>(topics.size())) {
    shell_.OpenWebAddress(hwnd_, TopicAddressFor(command), SW_SHOW);
  } else if (command == IDM_PROGRAM_HELP) {
    shell_.Open(hwnd_, sys::ProgramPath(), "-help", SW_SHOWMAXIMIZED);
  } else if (command != 0) {
    Send(WM_COMMAND, MAKEWPARAM(command, 0), 0);
  }
}

void MainDialog::OpenMakerSite(const std::string& query) {
  shell_.OpenWebAddress(hwnd_, maker_.site + query, SW_SHOW);
}

TrayMenuState MainDialog::CurrentTrayState() {
  TrayMenuState state;
  state.snowOn = desktop_.Snow().IsOn();
  state.clockShown = desktop_.Clock().Shown();
  state.tickerShown = desktop_.Ticker().BarShown();
  return state;
}

void MainDialog::OnTrayCallback(UINT mouseMessage) {
  if (mouseMessage == WM_LBUTTONUP) {
    Post(WM_COMMAND, IDM_TRAY_TOGGLE, 0);
  } else if (mouseMessage == WM_RBUTTONUP) {
    UINT command = ShowTrayMenu(hwnd_, CurrentTrayState());
    if (command) Post(WM_COMMAND, command, 0);
  }
}

bool MainDialog::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data || data->dwData != sys::kCommandLineTransferId || !data->lpData || data->cbData == 0) return false;
  std::string text(static_cast<const char*>(data->lpData),
                   ::strnlen(static_cast<const char*>(data->lpData), data->cbData));
  if (text.find("flurrix:") == std::string::npos || !ticker_.Hwnd()) return false;
  if (!ticker_.HandleLinkAction(text)) return false;
  Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_TICKER, 0), 0);
  return true;
}

}  // namespace app
