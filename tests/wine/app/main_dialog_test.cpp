// The main window on real windows: page switching and its stored start page, closing into the
// tray, the activation answer, the customised line, program-menu addresses and the tray icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "system/core/program_info.h"
#include "app/main_dialog.h"
#include "framework/handles.h"
#include "framework/shell_open.h"
#include "system/settings_store.h"
#include "res/clock_ids.h"
#include "res/main_window_ids.h"
#include "res/snow_page_ids.h"
#include "snow/core/snow_lists.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

// Keeps the trailing backslash, so a file name can be appended directly: "C:\a\b.exe" gives
// "C:\a\".
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Takes a waiting WM_QUIT out of the queue, so that it cannot end a later message loop on this
// thread. Without one, `code` stays as the caller set it.
bool QuitPosted(int* code) {
  MSG msg;
  if (!::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  *code = static_cast<int>(msg.wParam);
  return true;
}

// The dialog is a local of the test body, so it is gone before the desktop it was built on, and
// the desktop goes before the settings sandbox because members are destroyed in reverse order.
class MainDialogTest : public ::testing::Test {
 protected:
  std::unique_ptr<app::MainDialog> Open(fw::Shell& shell = fw::SystemShell()) {
    auto dialog = std::make_unique<app::MainDialog>(desktop_, sys::Settings(), shell);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(dialog->Create());
    dialog->Show(SW_SHOW);
    Pump(50);
    return dialog;
  }
  testsupport::SettingsSandbox sandbox_;
  app::Desktop desktop_{sys::Settings()};
};

TEST_F(MainDialogTest, TitleIconAndStartPage) {
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(), "Glimmerfall 2.01 Free");
  EXPECT_EQ(app::MainWindow(), dialog->Hwnd());
  // Never stored: the snow page's id is chosen (and stored).
  EXPECT_EQ(dialog->CurrentPage(), IDX_PAGE_SNOW);
  // Read with the fallback 0, so the page id has to have been written by the start itself.
  EXPECT_EQ(sys::Settings().GetInt("Werte", "Starte mit", 0, -1, -1), IDX_PAGE_SNOW);
}

TEST_F(MainDialogTest, ChosenPageIsShownFirstAfterRestart) {
  {
    auto dialog = Open();
    // The block ends the first window before the second one starts, so the page can come back only
    // through the settings.
    dialog->Send(WM_COMMAND, MAKEWPARAM(IDM_PAGE_INFO, 0), 0);
    EXPECT_EQ(dialog->CurrentPage(), IDM_PAGE_INFO);
  }
  auto again = Open();
  EXPECT_EQ(again->CurrentPage(), IDM_PAGE_INFO);
  // #32770 is the window class of dialogs. The caption text can still be searched for although the
  // page no longer has a caption bar.
  HWND info = ::FindWindowExA(again->Hwnd(), nullptr, "#32770", "Über Glimmerfall");
  ASSERT_TRUE(info);
  EXPECT_TRUE(::IsWindowVisible(info));
  // The information page became a control page: no caption, a child of the main window.
  EXPECT_FALSE(::GetWindowLongPtrA(info, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(::GetWindowLongPtrA(info, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(info, IDOK)));
}

TEST_F(MainDialogTest, ClockButtonThenRestartShowsTheClockPageFirst) {
  {
    auto dialog = Open();
    ::SendMessageA(dialog->Item(IDX_PAGE_CLOCK), BM_CLICK, 0, 0);
    // The click goes through the real button, so this covers the current page, the visible page
    // windows and the check marks of the buttons together.
    EXPECT_EQ(dialog->CurrentPage(), IDX_PAGE_CLOCK);
    EXPECT_TRUE(dialog->ClockPage().IsVisible());
    EXPECT_FALSE(dialog->SnowPage().IsVisible());
    EXPECT_EQ(::SendMessageA(dialog->Item(IDX_PAGE_CLOCK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(dialog->Item(IDX_PAGE_SNOW), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  auto again = Open();
  EXPECT_EQ(again->CurrentPage(), IDX_PAGE_CLOCK);
  EXPECT_TRUE(again->ClockPage().IsVisible());
  // Every page sits at the corner marker.
  RECT corner{}, clockPage{}, snowPage{};
  ::GetWindowRect(again->Item(IDT_PAGE_CORNER), &corner);
  ::GetWindowRect(again->ClockPage().Hwnd(), &clockPage);
  ::GetWindowRect(again->SnowPage().Hwnd(), &snowPage);
  EXPECT_EQ(clockPage.left, corner.left);
  EXPECT_EQ(clockPage.top, corner.top);
  EXPECT_EQ(snowPage.left, corner.left);
  EXPECT_EQ(snowPage.top, corner.top);
}

TEST_F(MainDialogTest, TrayCommandSwitchesTheSnowOnAndOff) {
  // A known start: the snow is stored as off, both as a number and as the text for its list, so
  // that the first command has to switch it on.
  sys::Settings().PutInt("Flock", "run", 0);
  sys::Settings().PutString("Flock", "run_str", "Aus");
  sys::Settings().PutInt("Flock", "cnt", 15);
  auto dialog = Open();
  snow::SnowField& field = dialog->SnowPage().Field();
  EXPECT_EQ(field.RunValue(), 0);
  dialog->Send(WM_COMMAND, IDM_TRAY_SNOW, 0);
  EXPECT_EQ(field.RunValue(), 1);
  EXPECT_EQ(sys::Settings().GetInt("Flock", "run", -1, -1, -1), 1);
  const LRESULT selected = ::SendMessageA(dialog->SnowPage().Item(IDC_SNOW_RUN), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers -1 when nothing is selected, and the answer is used as an index on the
  // next line.
  ASSERT_GE(selected, 0);
  EXPECT_STREQ(snow::kRunNames[selected], "An");
  dialog->Send(WM_COMMAND, IDM_TRAY_SNOW, 0);
  EXPECT_EQ(field.RunValue(), 0);
}

TEST_F(MainDialogTest, TrayCommandSwitchesTheClockAndItsBox) {
  auto dialog = Open();
  HWND page = dialog->ClockPage().Hwnd();
  // The checks compare with this state and not with a fixed one: one command has to change the
  // box, a second has to restore it.
  const UINT before = ::IsDlgButtonChecked(page, IDX_CLOCK_SHOW);
  dialog->Send(WM_COMMAND, IDM_TRAY_CLOCK, 0);
  EXPECT_NE(::IsDlgButtonChecked(page, IDX_CLOCK_SHOW), before);
  dialog->Send(WM_COMMAND, IDM_TRAY_CLOCK, 0);
  EXPECT_EQ(::IsDlgButtonChecked(page, IDX_CLOCK_SHOW), before);
}

TEST_F(MainDialogTest, DestroyingTheMainWindowStopsTheSnow) {
  auto dialog = Open();
  snow::SnowField& field = desktop_.Snow();
  ASSERT_TRUE(field.Running());
  // The handle is copied now, because after the main window is destroyed the test can still ask
  // Windows about it.
  HWND flake = field.FlakeAt(0)->Hwnd();
  ::DestroyWindow(dialog->Hwnd());
  EXPECT_FALSE(field.Running());
  EXPECT_FALSE(::IsWindow(flake));
}

TEST_F(MainDialogTest, StoredIdThatIsNoPageLeavesPagesHidden) {
  sys::Settings().PutInt("Werte", "Starte mit", 4711);
  auto dialog = Open();
  EXPECT_EQ(dialog->CurrentPage(), 0);
  // Walks through the child dialogs one after another: each search starts behind the window found
  // last and ends when there is none left.
  for (HWND page = ::FindWindowExA(dialog->Hwnd(), nullptr, "#32770", nullptr); page;
       page = ::FindWindowExA(dialog->Hwnd(), page, "#32770", nullptr))
    EXPECT_FALSE(::IsWindowVisible(page));
}

TEST_F(MainDialogTest, ButtonOfAPageNotBuiltYetIsIgnored) {
  // A page whose window is not there (here: destroyed after start) is no page to switch to.
  for (int missing : {IDX_PAGE_TICKER, IDX_PAGE_EXTRAS, IDX_PAGE_SCREENSAVER}) {
    // Each round starts from what the previous one stored. From the second round on the clock page
    // is already the start page, and the click on its button changes nothing.
    auto dialog = Open();
    fw::Dialog& page = missing == IDX_PAGE_TICKER  ? static_cast<fw::Dialog&>(dialog->TickerPage())
                       : missing == IDX_PAGE_EXTRAS ? static_cast<fw::Dialog&>(dialog->ExtrasPage())
                                                    : static_cast<fw::Dialog&>(dialog->ScreensaverPage());
    // Destroys the page's window while the page object stays, so the command below names a page
    // that exists but has no window.
    page.Destroy();
    ::SendMessageA(dialog->Item(IDX_PAGE_CLOCK), BM_CLICK, 0, 0);
    dialog->Send(WM_COMMAND, MAKEWPARAM(missing, 0), 0);
    EXPECT_EQ(dialog->CurrentPage(), IDX_PAGE_CLOCK) << missing;
    EXPECT_TRUE(dialog->ClockPage().IsVisible()) << missing;
    // The ignored command must not be stored either, or the next start would begin with a page
    // that was never shown.
    EXPECT_EQ(sys::Settings().GetInt("Werte", "Starte mit", 0, -1, -1), IDX_PAGE_CLOCK) << missing;
  }
}

TEST_F(MainDialogTest, CloseBoxHidesAndCloseMarkerEnds) {
  auto dialog = Open();
  dialog->Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(dialog->Hwnd()));
  EXPECT_FALSE(dialog->IsVisible());
  // A value that no exit here uses, so the later check for 0 shows that the code really came from
  // a quit message.
  int code = -5;
  EXPECT_FALSE(QuitPosted(&code));

  // The same command has two outcomes: without this file beside the program the window hides, with
  // it the window is destroyed and the program ends. The file is empty; that it exists is enough.
  std::string marker = ProgramFolder() + "close.xx";
  FILE* f = std::fopen(marker.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fclose(f);
  // Copied first, because the window is destroyed during the command and the check afterwards
  // still needs its old handle.
  HWND hwnd = dialog->Hwnd();
  ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
  std::remove(marker.c_str());
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(QuitPosted(&code));
  EXPECT_EQ(code, 0);
}

TEST_F(MainDialogTest, ActivationMessageBringsHiddenWindowBack) {
  auto dialog = Open();
  dialog->Show(SW_HIDE);
  // Windows gives the same number to everyone who registers the same text, so the test and the
  // window agree on the message without sharing a constant.
  UINT activation = ::RegisterWindowMessageA("Glimmerfall");
  LRESULT answer = dialog->Send(activation, activation, 1);
  // The window answers with the message number itself, which a window that does not know the
  // message would not do.
  EXPECT_EQ(answer, static_cast<LRESULT>(activation));
  EXPECT_TRUE(dialog->IsVisible());
  // Bringing the window to the front must not leave it above all others for good.
  EXPECT_FALSE(dialog->ExStyle() & WS_EX_TOPMOST);
}

TEST_F(MainDialogTest, ToggleCommandHidesAndShows) {
  auto dialog = Open();
  dialog->Send(WM_COMMAND, IDM_TRAY_TOGGLE, 0);
  EXPECT_FALSE(dialog->IsVisible());
  dialog->Send(WM_COMMAND, IDM_TRAY_TOGGLE, 0);
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(MainDialogTest, ExitEndsWithItsCode) {
  auto dialog = Open();
  HWND hwnd = dialog->Hwnd();
  ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDB_EXIT, 0), 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  int code = -5;
  EXPECT_TRUE(QuitPosted(&code));
  EXPECT_EQ(code, 0);
}

TEST_F(MainDialogTest, CustomisedLine) {
  struct Case {
    const char* address;
    const char* expectedTarget;
  } cases[] = {
      {"http://www.Brightmoor.example/freunde", ""},  // the maker's own domain: no link
      {"http://anna.example.net/", "http://anna.example.net/"},
  };
  for (const Case& c : cases) {
    sys::Settings().PutString("FüerFreunde", "s1IN", "Anna");
    sys::Settings().PutString("FüerFreunde", "s2IN", c.address);
    auto dialog = Open();
    // The line names the customiser in both cases; the address decides only whether there is a
    // link behind it.
    EXPECT_EQ(dialog->ItemText(IDT_CUSTOMISED), "Angepasst durch : Anna") << c.address;
    EXPECT_EQ(dialog->CustomisedLink().Target(), c.expectedTarget) << c.address;
  }
}


TEST_F(MainDialogTest, OnlyWebAddressesFromTheSettingsReachTheShell) {
  testsupport::RecordingShell shell;
  struct Case {
    const char* scheme;
    const char* customised;
    bool opens;
  } cases[] = {
      {"https://", "https://anna.example.net/", true},
      {"file://", "file:///C:/windows/system32/cmd.exe", false},
      {"\\\\", "\\\\host\\share", false},
  };
  for (const Case& c : cases) {
    // The scheme is the start of the contact address, so the stored text decides whether the
    // contact command below leads to a web address.
    sys::Settings().PutString("Hersteller", "schema", c.scheme);
    sys::Settings().PutString("FüerFreunde", "s1IN", "Anna");
    sys::Settings().PutString("FüerFreunde", "s2IN", c.customised);
    auto dialog = Open(shell);
    // Calls made while the window opened do not count; what remains is one for the contact command
    // and one for the click on the customised line, hence 2 or 0.
    shell.calls.clear();
    dialog->Send(WM_COMMAND, IDM_CONTACT, 0);
    ::SendMessageA(dialog->Item(IDT_CUSTOMISED), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(shell.calls.size(), c.opens ? 2u : 0u) << c.scheme;
  }
}

TEST_F(MainDialogTest, NoCustomiserNoLine) {
  auto dialog = Open();
  EXPECT_EQ(dialog->ItemText(IDT_CUSTOMISED), "");
}

TEST_F(MainDialogTest, TopicAddresses) {
  auto dialog = Open();
  // The topic becomes a query: spaces turn into "+", and a character outside ASCII into its
  // single-byte code, as with "%DF" for the German sharp s in the next topic.
  EXPECT_EQ(dialog->TopicAddressFor(24),
            "https://www.glimmerfall.example/cgi-bin/suche.pl?suche=Aktuelle+Schneeberichte&Program=Glimmerfall");
  EXPECT_EQ(dialog->TopicAddressFor(1),
            "https://www.glimmerfall.example/cgi-bin/suche.pl?suche=Was+kann+ich+gegen+den+CO2+Aussto%DF+tun"
            "&Program=Glimmerfall");
  // A number past the last topic gives an empty address.
  EXPECT_EQ(dialog->TopicAddressFor(25), "");
  // The maker's addresses are settings.
  sys::Settings().PutString("Hersteller", "domain2", "suche.example.org");
  auto other = Open();
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the beginning of the address.
  EXPECT_EQ(other->TopicAddressFor(2).rfind("https://www.suche.example.org/cgi-bin/suche.pl?suche=Das+Kyoto-Protokoll", 0), 0u);
}

TEST_F(MainDialogTest, KeepAliveAddsARemovedIconAgain) {
  auto dialog = Open();
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  // Window and number together identify a tray icon, so both have to be those the dialog used when
  // it added its own.
  data.hWnd = dialog->Hwnd();
  data.uID = 220;
  ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &data));
  data.uFlags = NIF_TIP;
  lstrcpyA(data.szTip, "Glimmerfall");
  // Changing an icon that is not there fails. The same call therefore serves as the probe below:
  // it succeeds once the dialog has added its icon again.
  EXPECT_FALSE(::Shell_NotifyIconA(NIM_MODIFY, &data));
  EXPECT_TRUE(PumpUntil([&] { return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE; }, 7000));
}

}  // namespace

namespace {

// Reads the check marks of the tray menu while it is open, then closes it.
struct OpenMenuProbe {
  // A timer procedure gets no pointer of the caller's, so the probe in use is reached through this
  // static. It has to be set before the timer starts.
  static OpenMenuProbe* current;
  bool seen = false;
  UINT snow = 0, clock = 0, ticker = 0;
  bool defaultBold = false;
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menuWindow = ::FindWindowA("#32768", nullptr);
    // The menu is not open yet: the timer stays and looks again at its next tick. It is stopped
    // only once the menu has been found.
    if (!menuWindow) return;
    ::KillTimer(nullptr, id);
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    current->seen = menu != nullptr;
    current->snow = ::GetMenuState(menu, IDM_TRAY_SNOW, MF_BYCOMMAND);
    current->clock = ::GetMenuState(menu, IDM_TRAY_CLOCK, MF_BYCOMMAND);
    current->ticker = ::GetMenuState(menu, IDM_TRAY_TICKER, MF_BYCOMMAND);
    // Asked by command and not by position, so the answer is the id of the bold entry.
    current->defaultBold = ::GetMenuDefaultItem(menu, FALSE, 0) == IDM_TRAY_TOGGLE;
    ::EndMenu();
  }
};
OpenMenuProbe* OpenMenuProbe::current = nullptr;

TEST(TrayMenu, ShowsCheckMarksAndBoldDefault) {
  struct Case {
    app::TrayMenuState state;
  } cases[] = {{{false, true, false}}, {{true, false, true}}};
  HWND owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    OpenMenuProbe probe;
    OpenMenuProbe::current = &probe;
    // Set before the menu opens, because ShowTrayMenu does not return until the menu is closed. A
    // timer without a window is served by the menu's own message loop.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &OpenMenuProbe::OnTimer);
    EXPECT_EQ(app::ShowTrayMenu(owner, c.state), 0u);  // closed without a choice
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(probe.seen);
    // GetMenuState answers with all bits set for a missing entry, which looks checked. The two
    // cases have opposite states, so each entry is expected unchecked once and a missing one is
    // noticed.
    EXPECT_EQ((probe.snow & MF_CHECKED) != 0, c.state.snowOn);
    EXPECT_EQ((probe.clock & MF_CHECKED) != 0, c.state.clockShown);
    EXPECT_EQ((probe.ticker & MF_CHECKED) != 0, c.state.tickerShown);
    EXPECT_TRUE(probe.defaultBold);
  }
  ::DestroyWindow(owner);
}

}  // namespace

namespace {

TEST(TrayMenu, PointOffEveryMonitorMovesToTheNearestEdge) {
  int width = ::GetSystemMetrics(SM_CXSCREEN);
  struct Case {
    POINT in;
    LONG expectedX;
  } cases[] = {{{-500, 100}, 0}, {{width + 300, 100}, width}, {{200, 100}, 200}};
  // On a screen 1024 wide, -500 moves to 0, 1324 moves to 1024 and 200 stays as it is.
  for (const Case& c : cases) EXPECT_EQ(app::ClampToNearestMonitor(c.in).x, c.expectedX) << c.in.x;
}

}  // namespace

namespace {

TEST(MainDialogTicker, TrayCommandSwitchesTheTickerBar) {
  testsupport::SettingsSandbox sandbox;
  app::Desktop desktop{sys::Settings()};
  app::MainDialog dialog(desktop, sys::Settings());
  ASSERT_TRUE(dialog.Create());
  // The command is a toggle, so the test needs the bar closed at the start.
  ASSERT_FALSE(dialog.TickerBar().IsOpen());
  ::SendMessageA(dialog.Hwnd(), WM_COMMAND, IDM_TRAY_TICKER, 0);
  ASSERT_TRUE(dialog.TickerBar().IsOpen());
  EXPECT_EQ(dialog.TickerBar().Dock().Edge(), ticker::kEdgeTop);
  EXPECT_EQ(dialog.TickerBar().Strip().Items().Size(), 4u);  // the hints until news arrive
  // Here and at the end the fallback is the opposite of the expected value, so a switch that
  // stored nothing would fail.
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "show", 0, -1, -1), 1);
  ::SendMessageA(dialog.Hwnd(), WM_COMMAND, IDM_TRAY_TICKER, 0);
  EXPECT_FALSE(dialog.TickerBar().IsOpen());
  // Closing has to give up the dock as well as the window.
  EXPECT_FALSE(dialog.TickerBar().Dock().Registered());
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "show", 1, -1, -1), 0);
}

}  // namespace

namespace {

// The colour on the screen at `at`, as the display shows it.
COLORREF ScreenColour(POINT at) {
  fw::WindowDC screen(nullptr);
  fw::MemoryDC memory(screen.Get());
  fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 1, 1));
  // Declared last and so destroyed first: GDI does not delete a bitmap that is still selected into
  // a device context.
  fw::SelectGuard select(memory.Get(), bitmap.Get());
  ::BitBlt(memory.Get(), 0, 0, 1, 1, screen.Get(), at.x, at.y, SRCCOPY);
  return ::GetPixel(memory.Get(), 0, 0);
}

// Of the shown flakes whose centre lies on `window`, how many show there on the screen: they
// wear a solid magenta picture that nothing else on the screen has.
int FlakesSeenOver(snow::SnowField& field, HWND window, int& over) {
  RECT area;
  ::GetWindowRect(window, &area);
  int seen = 0;
  over = 0;
  for (int i = 0; i < snow::kFlakesUsed; ++i) {
    HWND w = field.FlakeAt(i)->Hwnd();
    if (!::IsWindowVisible(w)) continue;
    RECT r;
    ::GetWindowRect(w, &r);
    // One pixel stands for the whole flake, so a flake that only touches the window with its edge
    // is not counted at all.
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (!::PtInRect(&area, centre)) continue;
    ++over;
    const COLORREF c = ScreenColour(centre);
    // Bounds instead of an exact comparison leave room for displays that do not show pure magenta
    // exactly.
    if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) > 200) ++seen;
  }
  return seen;
}

}  // namespace

// Under Wine without a window manager, a window mapped after the flakes lies above them on the
// display until they are put into the topmost band again; a sprite change does that.
TEST_F(MainDialogTest, FlakesAreInFrontOfTheWindowAfterASpriteChange) {
  sys::Settings().PutInt("Flock", "cnt", 100);
  sys::Settings().PutInt("Flock", "time", 10);  // slow: a flake moves little between two looks
  // This stores just the file's path. The flake picture changes to it only when the list entry is
  // chosen further down.
  sys::Settings().PutString("Flock", "Datei", GLIMMERFALL_FIXTURES "/snow/solid_magenta_20x20.png");
  auto dialog = Open();
  snow::SnowField& field = dialog->SnowPage().Field();
  ::SetForegroundWindow(dialog->Hwnd());
  Pump(300);
  HWND list = dialog->SnowPage().Item(IDC_SNOW_FLAKE);
  const LRESULT fromFile =
      ::SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Aus der Datei"));
  // CB_ERR is negative, so a missing entry stops the test here. Selecting by message sends no
  // notification, which is why the WM_COMMAND is sent by hand after it.
  ASSERT_GE(fromFile, 0);
  ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(fromFile), 0);
  ::SendMessageA(dialog->SnowPage().Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_SNOW_FLAKE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  Pump(500);
  int over = 0;
  const int seen = FlakesSeenOver(field, dialog->Hwnd(), over);
  // With too few flakes over the window the share below would say little.
  ASSERT_GT(over, 5);
  // A quarter may be hidden, since flakes move between reading their place and their colour. In
  // whole numbers, 10 flakes over the window need 7 seen.
  EXPECT_GE(seen, over * 3 / 4) << seen << " of " << over << " flakes over the window show";
}

// The program's own start: the snow starts while the main window is made, and the window shows
// and takes the focus after that. Under Wine without a window manager the focus raises the
// window on the display, so topmost flakes must be put on top again; flakes that are not
// topmost stay behind it.
TEST_F(MainDialogTest, FlakesAreInFrontOfTheWindowFromTheStartOnlyWhenTopmost) {
  for (int topmost : {1, 0}) {
    sys::Settings().PutInt("Flock", "cnt", 100);
    sys::Settings().PutInt("Flock", "time", 10);  // slow: a flake moves little between two looks
    sys::Settings().PutInt("Flock", "Top", topmost);
    // With this entry stored as well, the magenta picture is there from the start and no selection
    // in the list puts the flakes on top.
    sys::Settings().PutString("Flock", "FLC_NEU", "Aus der Datei");
    sys::Settings().PutString("Flock", "Datei", GLIMMERFALL_FIXTURES "/snow/solid_magenta_20x20.png");
    auto dialog = Open();
    snow::SnowField& field = dialog->SnowPage().Field();
    // Both are written anew at each look while waiting, so the checks after it judge the last
    // look.
    int over = 0, seen = 0;
    if (topmost) {
      // Wine reports the window mapped a little after it shows: waited for, not timed.
      PumpUntil([&] { return (seen = FlakesSeenOver(field, dialog->Hwnd(), over)) >= over * 3 / 4 && over > 5; },
                15000);
      ASSERT_GT(over, 5);
      EXPECT_GE(seen, over * 3 / 4) << seen << " of " << over << " flakes over the window show";
    } else {
      // Here the flakes are expected to stay hidden, so there is no change to wait for; a fixed
      // time gives them the chance to appear wrongly.
      Pump(1000);
      seen = FlakesSeenOver(field, dialog->Hwnd(), over);
      ASSERT_GT(over, 5);
      // The counterpart of the bound above: of 10 flakes over the window at most 2 may show.
      EXPECT_LE(seen, over / 4) << seen << " of " << over << " flakes not topmost show over the window";
    }
  }
}
