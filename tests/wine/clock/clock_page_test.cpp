// The clock page over the running clock: the clock starts from the stored settings, the page's
// controls change and store it.
#include "clock/clock_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "clock/clock_test_support.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "imaging/bitmap_tools.h"
#include "res/clock_ids.h"
#include "support/drop.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/test_ids.h"
#include "system/settings_store.h"

namespace {

using clocktest::Fixture;

// Uses the clock page's controls as a user would, then compares the control, the stored settings
// and the running clock window with its overlay. A test first puts its settings into the sandbox
// and then calls Open, because the stored values are taken up when the clock starts and the page
// is created. Messages to the page are sent, not posted, so their handlers have finished when the
// call returns. Where a handler opens a menu or a dialog, an Autopilot made beforehand answers it
// from inside the nested message loop.
const char* const kSection = "Desktopuhr";

// No window exists until Open is called, which leaves a test room to store the settings that the
// clock is to start with.
class Page : public ::testing::Test {
 protected:
  // The order matters: the child page needs its parent's window, and the clock is started before
  // the page so that the controls are filled from a running clock. The function returns void
  // because ASSERT_TRUE leaves it with a plain return.
  void Open() {
    ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
    clock.Start();
    ASSERT_TRUE(page.Create(parent.Hwnd()));
  }
  bool Checked(int id) { return ::IsDlgButtonChecked(page.Hwnd(), id) == BST_CHECKED; }
  // BM_CLICK makes the button notify its parent as a real click does. The call returns after the
  // handler, including any menu or dialog loop the handler runs.
  void Click(int id) { ::SendMessageA(page.Item(id), BM_CLICK, 0, 0); }
  // TBM_SETPOS moves the thumb without notifying the parent, so the WM_HSCROLL is sent by hand.
  // Its low word carries the scroll code, its high word the position, and lParam the slider that
  // tells the page which control moved.
  void Slide(int id, int position, int code) {
    HWND slider = page.Item(id);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    ::SendMessageA(page.Hwnd(), WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider));
  }

  // Members are destroyed from last to first: the page goes before the clock it refers to, and the
  // sandbox goes last. A clock window stores its placement when it is destroyed, so the sandbox
  // has to outlive it.
  testsupport::SettingsSandbox sandbox;
  fw::Dialog parent;
  clk::ClockRuntime clock{sys::Settings()};
  clk::ClockPage page{clock, sys::Settings()};
};

// The overlay's own pixels (its window surface), as 0x00RRGGBB rows.
std::vector<std::uint32_t> OverlayPixels(HWND overlay, int width, int height) {
  fw::WindowDC window(overlay);
  void* bits = nullptr;
  fw::Bitmap copy(fw::CreateDib32(width, height, &bits, window.Get()));
  fw::MemoryDC memory(window.Get());
  {
    // The guard's scope ends before the pixels are read, so the bitmap is no longer selected by
    // then. GDI may still hold batched drawing, hence the GdiFlush before the bits are touched
    // directly.
    fw::SelectGuard select(memory.Get(), copy.Get());
    ::BitBlt(memory.Get(), 0, 0, width, height, window.Get(), 0, 0, SRCCOPY);
  }
  ::GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width) * height);
  // The top byte is no part of the colour and could differ between the two bitmaps, so it is
  // masked off before values are compared.
  for (std::uint32_t& v : pixels) v &= 0xFFFFFFu;
  return pixels;
}

// The same face drawn from scratch for the time the overlay shows, with the second hand as
// asked: what the overlay must hold.
std::vector<std::uint32_t> ExpectedFace(clk::ClockFace& shown, bool secondHand, int width, int height) {
  void* bits = nullptr;
  fw::Bitmap canvas(fw::CreateDib32(width, height, &bits));
  fw::MemoryDC dc(nullptr);
  {
    fw::SelectGuard select(dc.Get(), canvas.Get());
    // A second face takes over geometry, colour, shadow and visible parts from the shown one. Only
    // the second hand follows the argument, so a wrong second-hand state in the shown face cannot
    // leak into the expectation.
    clk::ClockFace face{sys::Settings()};
    face.SetGeometry(shown.Geometry());
    face.SetHandColour(shown.HandColour());
    face.SetShadow(shown.Shadow());
    const clk::ShownHands hands = shown.Shown();
    face.ShowParts(hands.hour, hands.minute, secondHand, shown.ShowsTicks());
    // The time comes from the shown face and not from the system clock, which may have moved on
    // since the overlay was drawn.
    const clk::HandTime t = shown.Last();
    face.SetLast(t);
    // The background has to be down before the hands, because not-xor mixes the pen with the
    // pixels already there.
    imaging::FillSolid(dc.Get(), RECT{0, 0, width, height}, shown.BackgroundColour());
    face.DrawTicks(dc.Get());
    face.DrawHands(dc.Get(), t.hour, t.minute, t.second, true);
  }
  ::GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& v : pixels) v &= 0xFFFFFFu;
  return pixels;
}

// Positions of second-hand pixels over the background (0xDEDEDE not-xor-ed onto black).
std::vector<std::size_t> SecondHandPixels(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::size_t> at;
  // On black, 0xDE xor 0 stays 0xDE and its inverse is 0x21, which gives 0x212121. Second-hand
  // pixels that cross ticks or other hands have other values and are not counted, in the seen and
  // the expected picture alike.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] == 0x212121u) at.push_back(i);
  return at;
}

TEST_F(Page, SecondHandBoxTakesTheHandAwayAndBringsExactlyOneBack) {
  // Without a stored "Show" of 1 the clock window and its overlay would not be made, and there
  // would be no pixels to read.
  sys::Settings().PutInt("Uhr", "Show", 1);
  Open();
  clk::ClockFace& face = page.Clock().Face();
  ASSERT_TRUE(face.Hwnd());
  const RECT client = face.ClientRect();
  // A client rectangle starts at 0,0, so right and bottom are already width and height.
  const int w = client.right, h = client.bottom;
  testsupport::Pump(300);
  ASSERT_FALSE(SecondHandPixels(OverlayPixels(face.Hwnd(), w, h)).empty()) << "a second hand to begin with";
  // The hand is on at the start, so four clicks give off, on, off, on. The second round shows that
  // switching back on left neither a doubled nor a half-erased hand behind: drawing in not-xor
  // twice restores the background, so one stroke too many or too few is visible.
  for (bool on : {false, true, false, true}) {
    // Not across a full minute: the hour and minute hands move then and their shadows change
    // what the second hand's pixels look like.
    testsupport::PumpUntil([] { return clk::LocalHandTime().second < 58; }, 3000);
    Click(IDX_CLOCK_SECOND_HAND);
    ASSERT_EQ(Checked(IDX_CLOCK_SECOND_HAND), on);
    testsupport::Pump(250);  // one frame
    // No messages are pumped between this copy and the expected drawing, so both refer to the same
    // shown time.
    const std::vector<std::size_t> seen = SecondHandPixels(OverlayPixels(face.Hwnd(), w, h));
    const std::vector<std::size_t> expected = SecondHandPixels(ExpectedFace(face, on, w, h));
    // This separates a missing hand from a frozen one; the comparison of positions below also
    // catches a hand in the wrong place or drawn twice.
    EXPECT_EQ(seen.empty(), !on) << (on ? "no second hand after switching on" : "a frozen hand stays");
    EXPECT_EQ(seen, expected) << "switched " << (on ? "on" : "off") << ": " << seen.size() << " pixels, "
                              << expected.size() << " expected";
  }
}

TEST_F(Page, IsAHiddenChildControlOfItsParent) {
  Open();
  EXPECT_EQ(::GetParent(page.Hwnd()), parent.Hwnd());
  EXPECT_TRUE(page.Style() & WS_CHILD);
  EXPECT_FALSE(page.Style() & WS_CAPTION);
  EXPECT_FALSE(page.IsVisible());
  // No stored "Show": the clock window is not made.
  EXPECT_EQ(page.Clock().Hwnd(), nullptr);
  EXPECT_FALSE(Checked(IDX_CLOCK_SHOW));
  EXPECT_TRUE(Checked(IDX_CLOCK_TOP));
  EXPECT_TRUE(Checked(IDX_CLOCK_SECOND_HAND));
  EXPECT_TRUE(Checked(IDX_CLOCK_DIAL));
  EXPECT_EQ(page.ItemText(IDT_CLOCK_SIZE), "192");
  EXPECT_EQ(page.ItemText(IDT_CLOCK_TR_BG), "0 %");
  // The ids of the role controls follow each other in role order, so the first id plus 3 is the
  // box of the minute hand.
  EXPECT_EQ(page.ItemText(IDX_CLOCK_USE_FIRST + 3), "Minutenzeiger");
  EXPECT_EQ(::SendMessageA(page.Item(IDS_CLOCK_SIZE), TBM_GETRANGEMIN, 0, 0), 64);
  EXPECT_EQ(::SendMessageA(page.Item(IDS_CLOCK_SIZE), TBM_GETRANGEMAX, 0, 0), 512);
  // The slider for the hands and dial stops at 15, so it cannot make them vanish completely.
  EXPECT_EQ(::SendMessageA(page.Item(IDS_CLOCK_TR_ZB), TBM_GETRANGEMIN, 0, 0), 15);
}

TEST_F(Page, StoredSettingsStartTheClockAndFillTheControls) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  sys::Settings().PutInt("Uhr", "fix", 1);
  sys::Settings().PutInt(kSection, "TR_ZB", 128);
  sys::Settings().PutInt(kSection, "cx", 300);
  sys::Settings().PutInt(kSection, "cy", 300);
  sys::Settings().PutInt(kSection, "show_sek", 0);
  // A picture needs both values: the path under the role's name and a "_use" flag of 1. A path
  // alone is not loaded, as UseFlagReloadsTheSkin shows.
  sys::Settings().PutString(kSection, "Uhrzeiger", Fixture("hour.png"));
  sys::Settings().PutInt(kSection, "Uhrzeiger_use", 1);
  Open();
  ASSERT_TRUE(page.Clock().Hwnd());
  EXPECT_TRUE(page.Clock().IsVisible());
  // Wine keeps a window that owns a visible popup out of the topmost band; the overlay on top
  // of the clock shows that the band was asked for.
  EXPECT_TRUE(page.Clock().Face().ExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(page.Clock().ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(Checked(IDX_CLOCK_SHOW));
  EXPECT_TRUE(Checked(IDX_CLOCK_FIX));
  EXPECT_FALSE(Checked(IDX_CLOCK_SECOND_HAND));
  EXPECT_TRUE(Checked(IDX_CLOCK_USE_FIRST + clk::kHourHand));
  EXPECT_EQ(page.ItemText(IDE_CLOCK_PATH_FIRST + clk::kHourHand), Fixture("hour.png"));
  // The label gives transparency, not opacity, without the fraction: (255 - 128) * 100 / 255 is
  // 49.8 and shows as 49.
  EXPECT_EQ(page.ItemText(IDT_CLOCK_TR_ZB), "49 %");
  EXPECT_EQ(page.ItemText(IDT_CLOCK_SIZE), "300");
  EXPECT_EQ(::SendMessageA(page.Item(IDS_CLOCK_SIZE), TBM_GETPOS, 0, 0), 300);
  EXPECT_FALSE(page.Clock().RoleImage(clk::kHourHand).IsEmpty());
}

TEST_F(Page, StartedClockIsInFrontWhetherFixedOrNot) {
  // Open is not called here, so the fixture's own clock stays unstarted. Each pass makes its own
  // clock and page, with the page declared second so that it is destroyed before the clock it
  // uses.
  for (int fix : {0, 1}) {
    sys::Settings().PutInt("Uhr", "Show", 1);
    sys::Settings().PutInt("Uhr", "Top", 1);
    sys::Settings().PutInt("Uhr", "fix", fix);
    clk::ClockRuntime running{sys::Settings()};
    clk::ClockPage started(running, sys::Settings());
    // The parent is created on the first pass and used again on the second.
    ASSERT_TRUE(parent.Hwnd() || parent.Create(IDD_TEST_DIALOG, nullptr));
    running.Start();
    ASSERT_TRUE(started.Create(parent.Hwnd()));
    testsupport::Pump(100);
    EXPECT_TRUE(started.Clock().ExStyle() & WS_EX_TOPMOST) << "the clock window, fix " << fix;
    EXPECT_TRUE(started.Clock().Face().ExStyle() & WS_EX_TOPMOST) << "the overlay, fix " << fix;
    // Clicks pass through only when fix is 1, while the topmost style above is expected for both
    // values.
    EXPECT_EQ((started.Clock().ExStyle() & WS_EX_TRANSPARENT) != 0, fix == 1);
  }
}

TEST_F(Page, ShowAndTopBoxes) {
  Open();
  Click(IDX_CLOCK_SHOW);
  ASSERT_TRUE(page.Clock().Hwnd());
  EXPECT_TRUE(page.Clock().IsVisible());
  EXPECT_TRUE(page.Clock().Face().IsVisible());
  // The default handed to GetInt is the opposite of the expected value here and below, so a value
  // that was not stored at all fails the check.
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "Show", 0, -1, -1), 1);
  EXPECT_TRUE(page.Clock().Face().ExStyle() & WS_EX_TOPMOST);
  // The box starts checked when no "Top" is stored, so this click switches it off.
  Click(IDX_CLOCK_TOP);  // (Wine does not take an owned popup out of the topmost band again)
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "Top", 1, -1, -1), 0);
  Click(IDX_CLOCK_SHOW);
  EXPECT_FALSE(page.Clock().IsVisible());
  EXPECT_FALSE(page.Clock().Face().IsVisible());
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "Show", 1, -1, -1), 0);
}

TEST_F(Page, SlidersActOnlyWhenLetGo) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  Open();
  Slide(IDS_CLOCK_TR_ZB, 128, TB_THUMBTRACK);
  Slide(IDS_CLOCK_TR_ZB, 128, TB_LINEDOWN);
  // Reading the value as text with the default "none" shows that nothing was written, which a
  // number could not tell from a stored default.
  EXPECT_EQ(sys::Settings().GetString(kSection, "TR_ZB", "none"), "none");
  EXPECT_EQ(page.Clock().TrZb(), 255);
  Slide(IDS_CLOCK_TR_ZB, 128, TB_ENDTRACK);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "TR_ZB", 0, -1, -1), 128);
  EXPECT_EQ(page.Clock().TrZb(), 128);
  EXPECT_EQ(page.ItemText(IDT_CLOCK_TR_ZB), "49 %");
  // The overlay counts opacity: 128 * 100 / 255 is 50.2, so 50 here stands beside the 49 %
  // transparency on the label.
  EXPECT_EQ(page.Clock().Face().AlphaPercent(), 50);
  Slide(IDS_CLOCK_TR_BG, 15, TB_ENDTRACK);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "TR_BG", 0, -1, -1), 15);
  // (255 - 15) * 100 / 255 is 94.1, cut to 94.
  EXPECT_EQ(page.ItemText(IDT_CLOCK_TR_BG), "94 %");
  Slide(IDS_CLOCK_SIZE, 256, TB_ENDTRACK);
  const RECT r = page.Clock().WindowRect();
  EXPECT_EQ(r.right - r.left, 256);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "cx", 0, -1, -1), 256);
  EXPECT_EQ(page.ItemText(IDT_CLOCK_SIZE), "256");
}

TEST_F(Page, PictureDroppedOnTheMinuteFieldIsTakenAtOnce) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  Open();
  RECT edit;
  ::GetWindowRect(page.Item(IDE_CLOCK_PATH_FIRST + clk::kMinuteHand), &edit);
  // MakeDrop is given just the path, so the test chooses the field by putting the cursor over its
  // middle. Both calls use screen coordinates.
  ASSERT_TRUE(::SetCursorPos((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2));
  bool asked = false;
  // This pilot waits for a question that should not come. If it does come, it is cancelled so that
  // the sent WM_DROPFILES can return and the test fails instead of hanging.
  clocktest::Autopilot pilot([&] {
    HWND question = clocktest::FindThreadWindow("#32770", "Frage");
    if (!question) return false;
    asked = true;
    ::PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  const std::string path = Fixture("minute.png");
  ::SendMessageA(page.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop(path)), 0);
  EXPECT_FALSE(asked);
  EXPECT_EQ(sys::Settings().GetString(kSection, "Minutenzeiger", ""), path);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Minutenzeiger_use", 0, -1, -1), 1);
  EXPECT_EQ(page.ItemText(IDE_CLOCK_PATH_FIRST + clk::kMinuteHand), path);
  EXPECT_TRUE(Checked(IDX_CLOCK_USE_FIRST + clk::kMinuteHand));
  // Once a picture is loaded for a role, the drawn hand is switched off; otherwise both would
  // show.
  EXPECT_FALSE(page.Clock().Face().Shown().minute);
}

TEST_F(Page, RemovingThePictureBringsBackTheDrawnHand) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  sys::Settings().PutString(kSection, "Minutenzeiger", Fixture("minute.png"));
  sys::Settings().PutInt(kSection, "Minutenzeiger_use", 1);
  Open();
  ASSERT_FALSE(page.Clock().Face().Shown().minute);
  // The menu lists the roles in role order, so the role number serves as the item index. For index
  // 3 ChooseMenuItem posts four Down keys, as the first one selects item 0, and then Return.
  clocktest::Autopilot pilot([] { return clocktest::ChooseMenuItem(clk::kMinuteHand); });
  Click(IDB_CLOCK_REMOVE);
  // Done is true only if the menu was found; without this check a menu that failed to open would
  // surface merely as wrong values below.
  EXPECT_TRUE(pilot.Done());
  EXPECT_EQ(page.ItemText(IDE_CLOCK_PATH_FIRST + clk::kMinuteHand), "");
  EXPECT_FALSE(Checked(IDX_CLOCK_USE_FIRST + clk::kMinuteHand));
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Minutenzeiger_use", 1, -1, -1), 0);
  EXPECT_EQ(sys::Settings().GetString(kSection, "Minutenzeiger", "unchanged"), "unchanged");  // stored empty
  EXPECT_TRUE(page.Clock().RoleImage(clk::kMinuteHand).IsEmpty());
  EXPECT_TRUE(page.Clock().Face().Shown().minute);
}

TEST_F(Page, UseFlagReloadsTheSkin) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  // The path is stored without its "_use" flag, so the clock starts with drawn ticks and no dial
  // picture.
  sys::Settings().PutString(kSection, "Ziffernblatt", Fixture("dial.png"));
  Open();
  EXPECT_TRUE(page.Clock().RoleImage(clk::kDial).IsEmpty());
  EXPECT_TRUE(page.Clock().Face().ShowsTicks());
  Click(IDX_CLOCK_USE_FIRST + clk::kDial);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Ziffernblatt_use", 0, -1, -1), 1);
  EXPECT_FALSE(page.Clock().RoleImage(clk::kDial).IsEmpty());
  EXPECT_FALSE(page.Clock().Face().ShowsTicks());
  Click(IDX_CLOCK_DIAL);  // the dial off: neither picture nor ticks
  EXPECT_EQ(sys::Settings().GetInt(kSection, "show_zb", 1, -1, -1), 0);
  EXPECT_FALSE(page.Clock().Face().ShowsTicks());
}

TEST_F(Page, ChoosingAPictureWithTheOpenFileDialog) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  // The stored index counts from 1, as the file dialog's filter index does, while the list box
  // counts from 0; so 2 is expected as selection 1 below.
  sys::Settings().PutInt("List", "ExportIndex", 2);
  Open();
  // A file dialog can change the process's current directory, which would affect relative paths
  // elsewhere, so it is compared before and after.
  char before[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, before);
  std::string path = Fixture("dial.png");
  for (char& c : path)
    if (c == '/') c = '\\';
  // Starts at a value that no valid selection has, so a pilot that never reached the dialog fails
  // the check.
  int filter = -1;
  clocktest::Autopilot pilot([&] {
    // FindThreadWindow compares the whole caption, so the two spaces before "Desktopuhr" belong to
    // the match.
    HWND dialog = clocktest::FindThreadWindow("#32770", "Ziffernblatt bild für deine  Desktopuhr ;)");
    if (!dialog) return false;
    filter = static_cast<int>(::SendDlgItemMessageA(dialog, 0x470, CB_GETCURSEL, 0, 0));  // the type list
    ::SetDlgItemTextA(dialog, 0x47c, path.c_str());                                      // the name field
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  Click(IDB_CLOCK_CHOOSE_FIRST + clk::kDial);
  EXPECT_TRUE(pilot.Done());
  EXPECT_EQ(filter, 1);  // "Alle Dateien (*.*)"
  char after[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(after, before);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Ziffernblatt_use", 0, -1, -1), 1);
  EXPECT_TRUE(Checked(IDX_CLOCK_USE_FIRST + clk::kDial));
  EXPECT_FALSE(page.Clock().RoleImage(clk::kDial).IsEmpty());
  // The system dialog may spell the path its own way.
  const std::string stored = sys::Settings().GetString(kSection, "Ziffernblatt", "");
  EXPECT_NE(stored.find("dial.png"), std::string::npos) << stored;
  EXPECT_EQ(page.ItemText(IDE_CLOCK_PATH_FIRST + clk::kDial), stored);
  sys::Settings().DeleteValue("List", "ExportIndex");
}

TEST_F(Page, BlackHandColourIsStoredAsDarkestBlue) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  Open();
  // The step answers two windows in turn. It returns false after the menu so that the timer keeps
  // running for the colour dialog, and menuDone keeps it from looking for the menu again.
  bool menuDone = false;
  bool coloured = false;
  clocktest::Autopilot pilot([&] {
    if (!menuDone) {
      menuDone = clocktest::ChooseMenuItem(0);
      return false;
    }
    HWND dialog = clocktest::FindThreadWindow("#32770", nullptr, 706);  // the colour dialog's red field
    if (!dialog) return false;
    for (int id : {706, 707, 708}) ::SetDlgItemTextA(dialog, id, "0");
    coloured = true;
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  Click(IDB_CLOCK_HANDS_MENU);
  EXPECT_TRUE(coloured);
  // Three zeros make the colour 0, yet 65536 is expected, which is 0x010000. A COLORREF holds blue
  // in its third byte, so this is blue 1 with red and green 0.
  EXPECT_EQ(sys::Settings().GetInt("UHR", "ZeigerFarbe", 0, -1, -1), 65536);
  EXPECT_EQ(page.Clock().Face().HandColour(), 0x010000u);
}

TEST_F(Page, ShadowToggleAndResetAllKeepPicturesAndTransparencies) {
  sys::Settings().PutInt("Uhr", "Show", 1);
  sys::Settings().PutInt(kSection, "cx", 300);
  sys::Settings().PutInt(kSection, "cy", 300);
  sys::Settings().PutInt(kSection, "TR_BG", 100);
  sys::Settings().PutInt("UHR", "ZeigerFarbe", 0x00FF00);
  sys::Settings().PutString(kSection, "Uhrzeiger", Fixture("hour.png"));
  sys::Settings().PutInt(kSection, "Uhrzeiger_use", 1);
  Open();
  {
    // Only one Autopilot may exist at a time, since its destructor clears the shared pointer; the
    // blocks end the first before the second is made.
    clocktest::Autopilot pilot([] { return clocktest::ChooseMenuItem(1); });
    Click(IDB_CLOCK_HANDS_MENU);
  }
  EXPECT_EQ(sys::Settings().GetInt("UHR", "Scatten", 1, -1, -1), 0);
  EXPECT_FALSE(page.Clock().Face().Shadow());
  {
    clocktest::Autopilot pilot([] { return clocktest::ChooseMenuItem(2); });
    Click(IDB_CLOCK_HANDS_MENU);
  }
  EXPECT_EQ(sys::Settings().GetInt("UHR", "Scatten", 0, -1, -1), 1);
  // 16777215 is 0xFFFFFF, white, in place of the green stored above.
  EXPECT_EQ(sys::Settings().GetInt("UHR", "ZeigerFarbe", 0, -1, -1), 16777215);
  const RECT r = page.Clock().WindowRect();
  EXPECT_EQ(r.right - r.left, 192);
  EXPECT_EQ(::SendMessageA(page.Item(IDS_CLOCK_SIZE), TBM_GETPOS, 0, 0), 192);
  // From here on the values are those that the reset must leave alone.
  EXPECT_EQ(sys::Settings().GetInt(kSection, "TR_BG", 0, -1, -1), 100);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Uhrzeiger_use", 0, -1, -1), 1);
  EXPECT_EQ(sys::Settings().GetString(kSection, "Uhrzeiger", ""), Fixture("hour.png"));
  EXPECT_FALSE(page.Clock().RoleImage(clk::kHourHand).IsEmpty());
}

}  // namespace
