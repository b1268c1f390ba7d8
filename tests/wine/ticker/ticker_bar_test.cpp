/*
 * Drives a real ticker bar window with mouse, menu and shell messages and compares its rectangle,
 * docking state, stored settings and started programs with what is expected. The fixture supplies
 * settings, a recording shell and a bar that already holds two headlines; a test then opens the
 * bar, sends it messages and reads the result. Sent messages return after the bar has handled
 * them, so most effects are checked at once, while hiding and showing run over time and are
 * awaited by pumping. Expected positions are built from the shell's answers or the desktop
 * rectangle, not from fixed screen sizes. A separate test at the end compares the pixels of the
 * button icons.
 */
#include "ticker/bar/ticker_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/window_ref.h"
#include "res/ticker_ids.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using ticker::Box;
using ticker::TickerBar;

Box BoxOf(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// Text for failure messages. Four ints of at most 11 characters, 7 characters of punctuation and
// the terminator need 52 bytes, so 80 hold the longest case.
std::string Describe(const Box& b) {
  char text[80];
  std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", b.left, b.top, b.right, b.bottom);
  return text;
}

class TickerBarTest : public ::testing::Test {
 protected:
  // The cursor is parked well below the top edge, where the bar opens, because its position
  // matters to the auto-hide tests. The news is handed over before a window exists. Two headlines
  // are the least that let ButtonsStepTheStrip go to position 1 and back to 0.
  void SetUp() override {
    ::SetCursorPos(640, 600);
    ticker::NewsItemList items;
    for (const char* title : {"Erste Nachricht", "Zweite Nachricht"}) {
      ticker::NewsItem item;
      item.title = title;
      items.Append(item);
    }
    bar_.Strip().SetNews(items);
  }
  void TearDown() override { bar_.Close(); }

  Box WindowBox() const { return BoxOf(fw::WindowRef(bar_.Hwnd()).WindowRect()); }
  // Mouse messages as the bar gets them while it holds the capture: client coordinates.
  void Mouse(UINT message, int screenX, int screenY) {
    // The point is converted anew for each message because a drag may have moved the window and
    // with it the client origin. Points above or left of the bar become negative; MAKELPARAM keeps
    // their low 16 bits, which read back as signed words give the same value.
    POINT p{screenX, screenY};
    ::ScreenToClient(bar_.Hwnd(), &p);
    ::SendMessageA(bar_.Hwnd(), message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  // The halfway move carries the pointer far enough to begin a drag, the second brings the frame
  // to the target, and the release comes at the same point. From (400,10) to (5,500) the first
  // move goes to (202,255).
  void Drag(POINT from, POINT to) {
    Mouse(WM_LBUTTONDOWN, from.x, from.y);
    Mouse(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2);
    Mouse(WM_MOUSEMOVE, to.x, to.y);
    Mouse(WM_LBUTTONUP, to.x, to.y);
  }
  // BN_CLICKED is 0, which is also the high word of a menu command, so this one helper stands for
  // both button clicks and menu choices.
  void Command(int id) { ::SendMessageA(bar_.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // What the bar started, as "file|arguments|show".
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const auto& c : shell_.calls) runs.push_back(c.target + "|" + c.parameters + "|" + std::to_string(c.show));
    return runs;
  }

  // The order of these members matters: the sandbox is in place before sys::Settings() is handed
  // to the bar, and the shell the bar refers to is built before it and destroyed after it.
  testsupport::SettingsSandbox sandbox_;
  testsupport::RecordingShell shell_;
  TickerBar bar_{sys::Settings(), shell_};
  // Taken while the fixture is built, before the bar has docked, so it is a reference the bar's
  // own reservation cannot have changed.
  const Box desktop_ = fw::AppBarDock::Desktop();
};

TEST_F(TickerBarTest, OpensDockedAtTheTopWhereTheShellPutsIt) {
  ASSERT_TRUE(bar_.Create());
  ASSERT_TRUE(bar_.IsOpen());
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeTop);
  EXPECT_TRUE(bar_.Dock().Registered());
  EXPECT_FALSE(bar_.Dock().AutoHide());

  // What the shell answers for this window's top proposal, with the height put back.
  APPBARDATA data{sizeof data};
  // The expectation comes from the shell, since other docked bars may push the proposal down. The
  // query can change the top edge, so the bottom is rebuilt from the answer: a top of 30 gives 30
  // to 52.
  data.hWnd = bar_.Hwnd();
  data.uEdge = ABE_TOP;
  data.rc = RECT{desktop_.left, desktop_.top, desktop_.right, desktop_.top + 22};
  ASSERT_TRUE(::SHAppBarMessage(ABM_QUERYPOS, &data));
  const Box expected{data.rc.left, data.rc.top, data.rc.right, data.rc.top + 22};
  EXPECT_EQ(WindowBox(), expected) << Describe(WindowBox());

  fw::WindowRef window(bar_.Hwnd());
  EXPECT_TRUE(window.IsVisible());
  EXPECT_TRUE(window.ExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::GetWindow(bar_.Hwnd(), GW_OWNER), nullptr);
  EXPECT_FALSE(::IsWindowVisible(window.Item(IDOK)));
  EXPECT_FALSE(::IsWindowVisible(window.Item(IDB_BAR_SPARE)));
  // BM_GETIMAGE returns the icon handle a button was given, and 0 when it has none.
  for (int id : {IDB_BAR_MENU, IDB_BAR_OVERVIEW, IDB_BAR_CASCADE, IDB_BAR_FORWARD, IDB_BAR_BACK})
    EXPECT_NE(::SendMessageA(window.Item(id), BM_GETIMAGE, IMAGE_ICON, 0), 0) << id;

  // The strip fills the space between the buttons and runs.
  const RECT client = window.ClientRect();
  // WindowRect gives screen coordinates, while StripBox works in the bar's client area. The RECT
  // is therefore mapped as two points from the screen, which the null window stands for, to the
  // bar.
  RECT strip = fw::WindowRef(window.Item(IDT_BAR_STRIP)).WindowRect();
  ::MapWindowPoints(nullptr, bar_.Hwnd(), reinterpret_cast<POINT*>(&strip), 2);
  EXPECT_EQ(BoxOf(strip), ticker::StripBox(2, 3, client.right, client.bottom));
  EXPECT_EQ(bar_.Strip().FontHeight(), client.bottom - 6);
  EXPECT_EQ(bar_.Strip().mode, ticker::kFadeMode);
}

TEST_F(TickerBarTest, StoredHeightIsLimited) {
  struct Row {
    int stored, expected;
  } rows[] = {{100, 64}, {5, 20}, {40, 40}};
  // The stored height takes effect on Create, so each row stores first, opens, measures and closes
  // again. 100 is cut to 64, 5 is raised to 20, and 40 lies between the limits and stays.
  for (const Row& row : rows) {
    sys::Settings().PutInt("DockBar", "CY", row.stored);
    ASSERT_TRUE(bar_.Create());
    EXPECT_EQ(WindowBox().Height(), row.expected) << row.stored;
    bar_.Close();
  }
}

TEST_F(TickerBarTest, DroppedNearTheBottomItDocksThere) {
  ASSERT_TRUE(bar_.Create());
  // While dragged near the bottom, the frame shows where the bar would dock.
  Mouse(WM_LBUTTONDOWN, 400, 10);
  // This point is near no docking edge, so the frame keeps the bar's own height. The next move, 5
  // pixels above the bottom, makes it jump to the rectangle the bar would get there.
  Mouse(WM_MOUSEMOVE, 640, 500);
  EXPECT_TRUE(bar_.Dock().Dragging());
  EXPECT_EQ(bar_.Dock().LastFrame().Height(), bar_.Dock().SizeRect().Height());
  Mouse(WM_MOUSEMOVE, 640, desktop_.bottom - 5);
  EXPECT_EQ(bar_.Dock().LastFrame(), bar_.Dock().QueryRect(ticker::kEdgeBottom));
  Mouse(WM_LBUTTONUP, 640, desktop_.bottom - 5);
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeBottom);
  EXPECT_TRUE(bar_.Dock().Registered());
  const Box b = WindowBox();
  EXPECT_EQ(b.bottom, desktop_.bottom) << Describe(b);
  EXPECT_EQ(b.Height(), 22);
  EXPECT_EQ(b.left, desktop_.left);
  EXPECT_EQ(b.right, desktop_.right);
  EXPECT_FALSE(bar_.Dock().Dragging());
  // The drop must give the mouse capture back, or later mouse input would still go to the bar
  // instead of the window under the cursor.
  EXPECT_NE(::GetCapture(), bar_.Hwnd());
}

TEST_F(TickerBarTest, DroppedNearTheLeftEdgeItFloatsWhereDropped) {
  ASSERT_TRUE(bar_.Create());
  // The size is read before the drag, while the bar is still docked, because the floating window
  // is expected to keep exactly this width and height.
  const Box size = bar_.Dock().SizeRect();
  const POINT from{400, 10}, to{5, 500};
  Drag(from, to);
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeFloat);
  EXPECT_FALSE(bar_.Dock().Registered());
  // A docked bar is dragged as a frame of its own size centred on the cursor.
  const int w = size.Width(), h = size.Height();
  // Right and bottom are left plus w and top plus h, not the cursor plus a half, because w / 2
  // rounds down and an odd size would lose a pixel. With a height of 22 and the drop at y 500 the
  // window spans 489 to 511; the left edge may well be negative.
  const Box expected{to.x - w / 2, to.y - h / 2, to.x - w / 2 + w, to.y - h / 2 + h};
  EXPECT_EQ(WindowBox(), expected) << Describe(WindowBox());

  // Floating, it is dragged by its own rectangle; back at the top it docks again.
  Drag(POINT{expected.left + 50, expected.top + 5}, POINT{700, desktop_.top + 3});
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeTop);
  EXPECT_EQ(WindowBox().top, desktop_.top);
}

TEST_F(TickerBarTest, TwoPixelMovementIsNoDrag) {
  ASSERT_TRUE(bar_.Create());
  const Box before = WindowBox();
  Mouse(WM_LBUTTONDOWN, 400, 10);
  // Two pixels in both directions stay within the tolerance for a click, so the release must
  // neither dock the bar again nor move it.
  Mouse(WM_MOUSEMOVE, 402, 12);
  EXPECT_FALSE(bar_.Dock().Dragging());
  Mouse(WM_LBUTTONUP, 402, 12);
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeTop);
  EXPECT_EQ(WindowBox(), before);
}

TEST_F(TickerBarTest, SizeMenuSetsAndStoresTheHeight) {
  ASSERT_TRUE(bar_.Create());
  fw::MenuHandle menu;
  HMENU popup = bar_.BuildMenu(menu);
  ASSERT_NE(popup, nullptr);
  char text[64] = {};
  ASSERT_TRUE(::GetMenuStringA(popup, 9006, text, sizeof text, MF_BYCOMMAND));
  EXPECT_STREQ(text, "30");
  EXPECT_TRUE(::GetMenuState(popup, 9002, MF_BYCOMMAND) & MF_CHECKED);  // 22, the current height
  EXPECT_FALSE(::GetMenuState(popup, 9006, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(::GetMenuState(popup, IDM_BAR_ALWAYS_IN_FRONT, MF_BYCOMMAND) & MF_CHECKED);
  ASSERT_TRUE(::GetMenuStringA(popup, 8004, text, sizeof text, MF_BYCOMMAND));
  EXPECT_STREQ(text, "&Anzeige");
  // GetMenuState answers -1 for an item that does not exist: the placeholder must be gone from the
  // built menu, where entries such as 8004 are found instead.
  EXPECT_EQ(::GetMenuState(popup, IDM_BAR_SYSTEM_PLACEHOLDER, MF_BYCOMMAND), static_cast<UINT>(-1));
  ASSERT_TRUE(::GetMenuStringA(popup, IDM_BAR_CLOSE, text, sizeof text, MF_BYCOMMAND));
  EXPECT_STREQ(text, "&Tickerleiste schließen");

  Command(9006);
  EXPECT_EQ(WindowBox().Height(), 30);
  EXPECT_EQ(WindowBox().top, desktop_.top);
  EXPECT_EQ(sys::Settings().GetInt("DockBar", "CY", 0, -1, -1), 30);
  // The menu is built a second time because its check mark is set from the current height: it must
  // now be at 9006, which is 30, no longer at 9002, which is 22.
  HMENU again = bar_.BuildMenu(menu);
  EXPECT_TRUE(::GetMenuState(again, 9006, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(TickerBarTest, AutoHideSlidesOutToASliverAndBackOnTouch) {
  ASSERT_TRUE(bar_.Create());
  // The item starts out checked, as the size menu test shows. Sending its command once therefore
  // switches it off, which turns auto-hide on, and sending it again reverses that.
  Command(IDM_BAR_ALWAYS_IN_FRONT);
  ASSERT_TRUE(bar_.Dock().AutoHide());
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeTop);
  const Box shown = WindowBox();

  fw::OwnedWindow other(::CreateWindowExA(0, "STATIC", "Anderes", WS_POPUP | WS_VISIBLE, 300, 400, 200, 100,
                                          nullptr, nullptr, nullptr, nullptr));
  ::SetForegroundWindow(other.Hwnd());
  ::SetCursorPos(640, 600);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return bar_.Dock().Hidden(); }, testsupport::kHangLimitMs));
  const Box hidden = WindowBox();
  // Hiding moves the window and does not shrink it. A bar shown from 0 to 22 ends up from -20 to
  // 2, so two rows stay on the screen to be touched.
  EXPECT_EQ(hidden.bottom, shown.top + 2) << Describe(hidden);
  EXPECT_EQ(hidden.Height(), shown.Height());

  // Touching the sliver away from its ends brings it back.
  ::SetCursorPos(640, shown.top + 1);
  ::SendMessageA(bar_.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(640, shown.top + 1));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !bar_.Dock().Hidden(); }, testsupport::kHangLimitMs));
  EXPECT_EQ(WindowBox(), shown);
  ::SetCursorPos(640, 600);
}

TEST_F(TickerBarTest, TouchNearTheEndsOfTheSliverDoesNotShowIt) {
  ASSERT_TRUE(bar_.Create());
  Command(IDM_BAR_ALWAYS_IN_FRONT);
  fw::OwnedWindow other(::CreateWindowExA(0, "STATIC", "Anderes", WS_POPUP | WS_VISIBLE, 300, 400, 200, 100,
                                          nullptr, nullptr, nullptr, nullptr));
  ::SetForegroundWindow(other.Hwnd());
  ASSERT_TRUE(testsupport::PumpUntil([&] { return bar_.Dock().Hidden(); }, testsupport::kHangLimitMs));
  // The bottom of a window rectangle is exclusive, so the last visible row of the sliver is one
  // above it.
  const int y = WindowBox().bottom - 1;
  ::SetCursorPos(desktop_.right - 50, y);  // within 96 pixels of the right end
  ::SendMessageA(bar_.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(desktop_.right - 50, y));
  // That something does not happen cannot be awaited by a condition, so the bar gets a fixed 200
  // ms in which it could have come back.
  testsupport::Pump(200);
  EXPECT_TRUE(bar_.Dock().Hidden());
  ::SetCursorPos(640, 600);
}

TEST_F(TickerBarTest, ClosingFromTheMenuDestroysItAndLeavesTheShell) {
  ASSERT_TRUE(bar_.Create());
  // The handle is kept because the bar forgets its window on closing, and IsWindow needs the old
  // value to show that the window was really destroyed.
  HWND window = bar_.Hwnd();
  Command(IDM_BAR_CLOSE);
  EXPECT_FALSE(bar_.IsOpen());
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(bar_.Dock().Registered());
  // Another top bar now gets the very top: nothing is reserved for the closed one.
  fw::OwnedWindow probe(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 100, 30, nullptr,
                                          nullptr, nullptr, nullptr));
  // The probe registers as a bar of its own and proposes the top edge. If the closed bar still
  // held its place, the shell would answer with a lower top, 22 pixels down for the default
  // height.
  APPBARDATA data{sizeof data};
  data.hWnd = probe.Hwnd();
  ASSERT_TRUE(::SHAppBarMessage(ABM_NEW, &data));
  data.uEdge = ABE_TOP;
  data.rc = RECT{desktop_.left, desktop_.top, desktop_.right, desktop_.top + 30};
  ::SHAppBarMessage(ABM_QUERYPOS, &data);
  EXPECT_EQ(data.rc.top, desktop_.top);
  ::SHAppBarMessage(ABM_REMOVE, &data);
  // It can be opened again.
  ASSERT_TRUE(bar_.Create());
  EXPECT_TRUE(bar_.Dock().Registered());
}

TEST_F(TickerBarTest, DockedBarSizesOnlyOnItsInnerBorder) {
  ASSERT_TRUE(bar_.Create());
  const Box b = WindowBox();
  // WM_NCHITTEST takes screen coordinates, so the edges of the window rectangle can be used as
  // they are. For a bar docked at the top, the inner border is the bottom one.
  auto hit = [&](int x, int y) { return ::SendMessageA(bar_.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
  EXPECT_EQ(hit(640, b.bottom - 1), HTBOTTOM);
  EXPECT_EQ(hit(640, b.top), HTCLIENT);
  EXPECT_EQ(hit(b.left, b.top + b.Height() / 2), HTCLIENT);
  EXPECT_EQ(hit(b.right - 1, b.bottom - 1), HTCLIENT);  // a corner
}

TEST_F(TickerBarTest, SizedOnItsInnerBorderItKeepsTheNewHeightDocked) {
  ASSERT_TRUE(bar_.Create());
  // What the system's sizing loop does when the bottom border is dragged down.
  const Box b = WindowBox();
  ::SetWindowPos(bar_.Hwnd(), nullptr, b.left, b.top, b.Width(), 40, SWP_NOZORDER | SWP_NOACTIVATE);
  // The bar takes the new height from the changed window, negotiates its place again and stays
  // docked, with the width of the desktop.
  EXPECT_EQ(bar_.Dock().Edge(), ticker::kEdgeTop);
  EXPECT_EQ(bar_.Dock().SizeRect().Height(), 40);
  EXPECT_EQ(WindowBox(), (Box{desktop_.left, desktop_.top, desktop_.right, desktop_.top + 40}));
  // A move away from the edge is undone by the negotiation.
  ::SetWindowPos(bar_.Hwnd(), nullptr, 100, 300, 500, 40, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowBox(), (Box{desktop_.left, desktop_.top, desktop_.right, desktop_.top + 40}));
}

TEST_F(TickerBarTest, ActivatingAHiddenBarSlidesItIn) {
  ASSERT_TRUE(bar_.Create());
  Command(IDM_BAR_ALWAYS_IN_FRONT);
  const Box shown = WindowBox();
  fw::OwnedWindow other(::CreateWindowExA(0, "STATIC", "Anderes", WS_POPUP | WS_VISIBLE, 300, 400, 200, 100,
                                          nullptr, nullptr, nullptr, nullptr));
  ::SetForegroundWindow(other.Hwnd());
  ASSERT_TRUE(testsupport::PumpUntil([&] { return bar_.Dock().Hidden(); }, testsupport::kHangLimitMs));
  ::SendMessageA(bar_.Hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  // Activation shows the bar within the sent message, so nothing is pumped here, unlike after a
  // touch of the sliver.
  EXPECT_FALSE(bar_.Dock().Hidden());
  EXPECT_EQ(WindowBox(), shown);
  // Switching auto-hide off keeps it docked and shown.
  Command(IDM_BAR_ALWAYS_IN_FRONT);
  EXPECT_FALSE(bar_.Dock().AutoHide());
  EXPECT_EQ(WindowBox(), shown);
}

TEST_F(TickerBarTest, OptionsShowTheMainWindowWithItsTickerPage) {
  // The window procedure below must be a plain function pointer, so its lambda cannot capture and
  // the record has to be static. It is cleared because a static outlives one run of the test.
  static std::vector<WPARAM> commands;
  commands.clear();
  fw::OwnedWindow main(::CreateWindowExA(0, "STATIC", "Haupt", WS_POPUP, 200, 200, 300, 200, nullptr, nullptr,
                                         nullptr, nullptr));
  ::SetWindowLongPtrA(main.Hwnd(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                        if (m == WM_COMMAND) commands.push_back(w);
                        return ::DefWindowProcA(h, m, w, l);
                      }));
  ASSERT_TRUE(bar_.Create(main.Hwnd()));
  Command(IDM_BAR_OPTIONS);
  // The main window was created without WS_VISIBLE, so being visible now is the work of the
  // options command.
  EXPECT_TRUE(::IsWindowVisible(main.Hwnd()));
  EXPECT_EQ(commands, std::vector<WPARAM>{1026});
}

TEST_F(TickerBarTest, WindowArrangementHidesAndShowsTheBar) {
  ASSERT_TRUE(bar_.Create());
  // The shell announces an arrangement of windows with TRUE before it begins and FALSE when it is
  // done; the bar stays out of the way in between.
  const UINT callback = bar_.Dock().CallbackMessage();
  ::SendMessageA(bar_.Hwnd(), callback, ABN_WINDOWARRANGE, TRUE);
  EXPECT_FALSE(::IsWindowVisible(bar_.Hwnd()));
  ::SendMessageA(bar_.Hwnd(), callback, ABN_WINDOWARRANGE, FALSE);
  EXPECT_TRUE(::IsWindowVisible(bar_.Hwnd()));
}

TEST_F(TickerBarTest, ButtonsStepTheStrip) {
  ASSERT_TRUE(bar_.Create());
  Command(IDB_BAR_FORWARD);
  EXPECT_EQ(bar_.Strip().Position().current, 1);
  Command(IDB_BAR_BACK);
  EXPECT_EQ(bar_.Strip().Position().current, 0);
}

TEST_F(TickerBarTest, SystemCommandsGoThroughRundll32) {
  ASSERT_TRUE(bar_.Create());
  Command(8004);
  Command(8007);
  // The whole list is compared, which also checks the order and that nothing else was started. The
  // final 1 is the show value, SW_SHOWNORMAL.
  EXPECT_EQ(Runs(), (std::vector<std::string>{"rundll32.exe|shell32.dll,Control_RunDLL desk.cpl,,4|1",
                                             "rundll32.exe|shell32.dll, SHHelpShortcuts_RunDLL Connect|1"}));
}

TEST_F(TickerBarTest, OverviewButtonOpensOnlyTheOverviewPage) {
  ASSERT_TRUE(bar_.Create());
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string page = std::string(temp) + "glimmerfall_News_test.htm";
  const std::string program = std::string(temp) + "glimmerfall_news_test.exe";
  // Both files are really created, so the program is not turned down just because it is missing.
  // The setting is read again at each click: the program and the absent page start nothing, and
  // the existing page opens maximized with empty arguments.
  for (const std::string& path : {page, program}) {
    HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(f);
  }
  for (const std::string& path : {program, std::string("C:\\nicht\\da.htm"), page}) {
    sys::Settings().PutString("Ticker", "NewsVD", path);
    Command(IDB_BAR_OVERVIEW);
  }
  EXPECT_EQ(Runs(), std::vector<std::string>{page + "||" + std::to_string(SW_SHOWMAXIMIZED)});
  ::DeleteFileA(page.c_str());
  ::DeleteFileA(program.c_str());
}

}  // namespace

namespace {

// The colour pixels of a 16 x 16 icon resource of this program.
std::vector<std::uint32_t> IconPixels(int id) {
  fw::IconHandle icon(static_cast<HICON>(
      ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)));
  std::vector<std::uint32_t> pixels(16 * 16);
  ICONINFO info{};
  // Failure gives an empty vector, which the caller's ASSERT_FALSE reports with the icon's number.
  if (!icon.Get() || !::GetIconInfo(icon.Get(), &info)) return {};
  // GetIconInfo hands out two new bitmaps that the caller must delete, so both get an owner even
  // though the mask is not read.
  fw::Bitmap colour(info.hbmColor), mask(info.hbmMask);
  // With 32 bits a pixel and no row padding, 16 rows of 16 pixels fill the 256 elements exactly,
  // first row on top.
  BITMAPINFO header = fw::TopDownHeader32(16, 16);
  fw::WindowDC screen(nullptr);
  ::GetDIBits(screen.Get(), colour.Get(), 0, 16, pixels.data(), &header, DIB_RGB_COLORS);
  return pixels;
}

// Icon images are numbered per resource script; icons of two scripts once swapped their images.
TEST(TickerBarIcons, EachButtonIconHasItsOwnPicture) {
  const int ids[] = {IDI_BAR_MENU, IDI_BAR_OVERVIEW, IDI_BAR_CASCADE, IDI_BAR_FORWARD, IDI_BAR_BACK, IDI_BAR_SPARE};
  // The list starts with three other icons of the program and grows with each button icon, so a
  // later one is compared with those and with the buttons before it.
  std::vector<std::vector<std::uint32_t>> seen = {IconPixels(128), IconPixels(129), IconPixels(243)};
  for (int id : ids) {
    const std::vector<std::uint32_t> pixels = IconPixels(id);
    ASSERT_FALSE(pixels.empty()) << id;
    for (const auto& other : seen) EXPECT_NE(pixels, other) << id;
    seen.push_back(pixels);
  }
}

}  // namespace
