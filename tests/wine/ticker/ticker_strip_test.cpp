/*
 * Checks the ticker strip end to end: a strip is attached to a real child window, timer and mouse
 * messages are sent to it by hand, and the outcome is read from its reported position and from
 * pixels copied out of the window. Most tests go through a fixture whose start helper sets the
 * mode, hands over the news and starts the strip, after which ticks move it by known amounts.
 * Colours and font live in one style shared by the whole process, so tests that change it have to
 * put it back. Two tests at the end check loading, resetting and defaults of that style without
 * any window.
 */
#include "ticker/bar/ticker_strip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "framework/handles.h"
#include "framework/window_ref.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"
#include "system/maker_settings.h"
#include "system/settings_store.h"
#include "text/core/charset.h"

namespace {

using ticker::TickerStrip;

// The four colours differ from one another, so an exact pixel match tells which of them a title
// was drawn in.
constexpr COLORREF kBg = RGB(0, 0, 80);
constexpr COLORREF kFg = RGB(255, 255, 255);
constexpr COLORREF kHover = RGB(255, 0, 0);
constexpr COLORREF kVisited = RGB(0, 255, 0);

// The pixels of a window as its DC shows them, in the DIB layout 0x00RRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  // Rows lie one after another without padding. There is no range check, so callers keep x and y
  // inside the picture.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Copies the window's client area into a 32-bit DIB and then into the returned Picture, because
// the memory behind bits belongs to the bitmap and ends with it.
Picture Capture(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  Picture p;
  p.width = r.right;
  p.height = r.bottom;
  void* bits = nullptr;
  fw::Bitmap dib(fw::CreateDib32(p.width, p.height, &bits));
  fw::MemoryDC memory(nullptr);
  {
    // The inner block ends the selection and gives back the window DC before the bits are read.
    // GDI may batch its drawing, so the GdiFlush after the block has to come before any direct
    // access to the memory.
    fw::SelectGuard select(memory.Get(), dib.Get());
    fw::WindowDC source(window);
    ::BitBlt(memory.Get(), 0, 0, p.width, p.height, source.Get(), 0, 0, SRCCOPY);
  }
  ::GdiFlush();
  const auto* px = static_cast<const std::uint32_t*>(bits);
  p.pixels.assign(px, px + p.width * p.height);
  // The top byte of a 32-bit GDI pixel carries no colour and may hold anything, so it is cleared
  // to let pixels compare equal to what Dib returns.
  for (std::uint32_t& v : p.pixels) v &= 0x00FFFFFF;
  return p;
}

// COLORREF keeps red in the lowest byte and the DIB keeps blue there, so the two are swapped:
// kHover is 0x000000FF as a COLORREF and becomes 0x00FF0000 here.
std::uint32_t Dib(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Counts exact matches in the columns from left up to but not including right, clipped to the
// picture, so a title that reaches past an edge can be passed in as it is. Blended pixels at
// smoothed glyph edges don't count, which is why callers ask for more than some small number.
int CountColour(const Picture& p, COLORREF colour, int left, int right) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = left < 0 ? 0 : left; x < right && x < p.width; ++x) n += p.At(x, y) == Dib(colour);
  return n;
}

ticker::NewsItemList News(const std::vector<std::pair<std::string, std::string>>& titlesAndLinks) {
  ticker::NewsItemList items;
  for (const auto& [title, link] : titlesAndLinks) {
    ticker::NewsItem item;
    item.title = title;
    item.link = link;
    items.Append(item);
  }
  return items;
}

class TickerStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before each test of the fixture because the style is static and would otherwise carry
    // over from the test before.
    TickerStrip::Style() = ticker::TickerStyle{0, kBg, kFg, kHover, kVisited, "Tahoma"};
    // A popup without border at kLeft, kTop, with the control at its origin: a point in the
    // control is therefore that point plus kLeft, kTop on the screen, which MoveMouse relies on.
    host_.Reset(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Host", WS_POPUP | WS_VISIBLE, kLeft, kTop, 420, 40,
                                  nullptr, nullptr, nullptr, nullptr));
    control_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host_.Hwnd(),
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(strip_.Attach(control_));
  }
  void TearDown() override { TickerStrip::Style() = ticker::TickerStyle{}; }

  void StartWith(int mode, const ticker::NewsItemList& items) {
    strip_.mode = mode;
    strip_.SetNews(items);
    strip_.Start();
  }
  // SendMessage runs the window procedure before it returns, so exactly n ticks are done
  // afterwards. The real timer's messages arrive only while a test pumps, so positions can be
  // computed exactly as long as it doesn't.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) ::SendMessageA(control_, WM_TIMER, TickerStrip::kTimerId, 0);
  }
  // Puts the real cursor there too, so that the mouse-leave tracking agrees with the messages.
  void MoveMouse(int x, int y) {
    ::SetCursorPos(kLeft + x, kTop + y);
    ::SendMessageA(control_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }
  // Moves the cursor well outside the host first, so that its real place agrees with the leave
  // message.
  void LeaveMouse() {
    ::SetCursorPos(kLeft + 600, kTop + 300);
    ::SendMessageA(control_, WM_MOUSELEAVE, 0, 0);
  }
  // Turns an item's place in the line into an x in the control: an item at offset 0 with
  // scrollOffset -400 stands at x = 400, just past the right edge.
  int ItemX(int i) const { return strip_.Items()[i].offset - strip_.Position().scrollOffset; }

  static constexpr int kLeft = 100, kTop = 200, kWidth = 400, kHeight = 22;
  testsupport::SettingsSandbox sandbox_;
  fw::OwnedWindow host_;
  HWND control_ = nullptr;
  testsupport::RecordingShell shell_;
  // Declared last on purpose: it is built after the settings sandbox and the shell it is given,
  // and destroyed before them and the host window.
  TickerStrip strip_{sys::Settings(), shell_};
};

TEST_F(TickerStripTest, ScrollTicksMoveTheLineOnePixelEach) {
  StartWith(0, News({{"Erste Nachricht des Tages", ""}, {"Zweite Nachricht", ""}, {"Dritte", ""}}));
  EXPECT_EQ(strip_.Position().scrollOffset, -kWidth);
  EXPECT_EQ(strip_.FontHeight(), kHeight);
  // The line starts at -400, so 450 ticks bring it to 50 and the 7 further ones to 57.
  Ticks(kWidth + 50);  // the first title is well inside now
  const Picture before = Capture(control_);
  Ticks(7);
  const Picture after = Capture(control_);
  EXPECT_EQ(strip_.Position().scrollOffset, 57);
  ASSERT_GT(CountColour(before, kFg, 0, kWidth), 50);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x + 7 < kWidth; ++x) {
      EXPECT_EQ(after.At(x, y), before.At(x + 7, y)) << x << "," << y;
      // Counts pixels that changed in place. Without this a blank or unchanging picture would also
      // pass the shifted comparison.
      differing += after.At(x, y) != before.At(x, y);
      // Stops at the first mismatch instead of reporting thousands of pixels.
      if (HasFailure()) return;
    }
  EXPECT_GT(differing, 50);
}

// Ticks move the picture and draw only the new column; the result must be what a whole redraw
// at the same place gives.
TEST_F(TickerStripTest, MovedPictureEqualsAWholeRedraw) {
  StartWith(0, News({{"Erste Nachricht des Tages", ""}, {"Zweite Nachricht", ""}, {"Dritte", ""},
                     {"Vierte Nachricht mit mehr Text", ""}}));
  Ticks(kWidth + 300);
  const Picture moved = Capture(control_);
  // By the half-width step that StepMovesByHand checks, the offset goes from 300 to 100 and back
  // to 300.
  strip_.Step(true);
  strip_.Step(false);  // two whole redraws, back at the same place
  const Picture redrawn = Capture(control_);
  ASSERT_GT(CountColour(moved, kFg, 0, kWidth), 50);
  int differing = 0;
  for (std::size_t i = 0; i < moved.pixels.size(); ++i) differing += moved.pixels[i] != redrawn.pixels[i];
  EXPECT_EQ(differing, 0);
}

TEST_F(TickerStripTest, NewColoursReachARunningStripAtItsNextTick) {
  constexpr COLORREF kOtherFg = RGB(255, 255, 0);
  for (int mode : {0, ticker::kFadeMode}) {
    StartWith(mode, News({{"Eine Nachricht", ""}, {"Zweite Nachricht", ""}}));
    Ticks(kWidth + 40);  // fade mode: the title shows in full colour
    ASSERT_GT(CountColour(Capture(control_), kFg, 0, kWidth), 20) << mode;
    // Only the shared style changes and the strip is not told, so the tick itself has to notice
    // it. In scroll mode shifting the old picture would leave kFg pixels behind, hence the check
    // for none at all.
    TickerStrip::Style().fg = kOtherFg;
    Ticks(1);
    const Picture p = Capture(control_);
    EXPECT_EQ(CountColour(p, kFg, 0, kWidth), 0) << mode;
    EXPECT_GT(CountColour(p, kOtherFg, 0, kWidth), 20) << mode;
    TickerStrip::Style().fg = kFg;
  }
}

TEST_F(TickerStripTest, LineThatLeftOnTheLeftStartsAgainAtTheRightEdge) {
  StartWith(0, News({{"Kurz", ""}}));
  // The line's length includes the separator after the last title. With a length of 60, 460 ticks
  // lead from -400 to 60, where its end is at x = 0, and one more tick wraps it to -400.
  const int lineWidth = strip_.Items()[0].width + strip_.SeparatorWidth();
  Ticks(kWidth + lineWidth);  // last end exactly 0
  EXPECT_EQ(strip_.Position().scrollOffset, lineWidth);
  Ticks(1);
  EXPECT_EQ(strip_.Position().scrollOffset, -kWidth);
}

TEST_F(TickerStripTest, HoverPausesScrollingAndLeavingResumesInPlace) {
  StartWith(0, News({{"Eine recht lange Nachricht zum Zeigen", "http://news.example/1"}}));
  strip_.SetSpeed(10);
  Ticks(kWidth + 20);
  const int paused = strip_.Position().scrollOffset;
  MoveMouse(ItemX(0) + 5, 10);
  EXPECT_EQ(strip_.Hovered(), 0);
  EXPECT_TRUE(strip_.Paused());
  // Lets the strip's own timer run. At the fastest speed an unpaused strip would have moved on in
  // this time, so an unchanged offset shows the pause.
  testsupport::Pump(300);
  EXPECT_EQ(strip_.Position().scrollOffset, paused);
  // The hovered title is drawn in the hover colour at once.
  const Picture hovered = Capture(control_);
  EXPECT_GT(CountColour(hovered, kHover, ItemX(0), ItemX(0) + strip_.Items()[0].width), 20);

  LeaveMouse();
  EXPECT_EQ(strip_.Hovered(), -1);
  EXPECT_FALSE(strip_.Paused());
  EXPECT_TRUE(
      testsupport::PumpUntil([&] { return strip_.Position().scrollOffset > paused + 3; }, testsupport::kHangLimitMs));
  // The lower bound above shows that scrolling resumed, this upper one that it went on from the
  // paused place without a jump ahead.
  EXPECT_LT(strip_.Position().scrollOffset, paused + 300);
}

TEST_F(TickerStripTest, HoverPausesFadingToo) {
  StartWith(ticker::kFadeMode, News({{"Eine Nachricht", ""}, {"Noch eine", ""}}));
  strip_.SetSpeed(10);
  Ticks(30);
  const int step = strip_.Position().fadeStep;
  MoveMouse(3, 3);  // anywhere: in fade mode the whole strip is the title
  EXPECT_EQ(strip_.Hovered(), 0);
  testsupport::Pump(300);
  EXPECT_EQ(strip_.Position().fadeStep, step);
  EXPECT_GT(CountColour(Capture(control_), kHover, 0, kWidth), 20);
  LeaveMouse();
  EXPECT_TRUE(testsupport::PumpUntil([&] { return strip_.Position().fadeStep > step; }, testsupport::kHangLimitMs));
  // The fade went on with the same title instead of passing to the next one.
  EXPECT_EQ(strip_.Position().current, 0);
}

// Unseen (its page or bar hidden), the strip neither fades nor draws; shown again it goes on.
TEST_F(TickerStripTest, HiddenStripStandsAndGoesOnWhenShownAgain) {
  StartWith(ticker::kFadeMode, News({{"Eine Nachricht", ""}, {"Noch eine", ""}}));
  strip_.SetSpeed(10);
  Ticks(30);
  ::ShowWindow(host_.Hwnd(), SW_HIDE);
  // A copy, so the later checks compare against the state at hiding. Hiding the host leaves the
  // control's own WS_VISIBLE bit set, so the strip has to take its parent's state into account.
  const ticker::StripPosition hidden = strip_.Position();
  // Ticks sent directly must be ignored while hidden, and so must those of the real timer during
  // the pump that follows.
  Ticks(30);
  testsupport::Pump(200);
  EXPECT_EQ(strip_.Position().fadeStep, hidden.fadeStep);
  EXPECT_EQ(strip_.Position().current, hidden.current);
  ::ShowWindow(host_.Hwnd(), SW_SHOWNA);
  EXPECT_TRUE(
      testsupport::PumpUntil([&] { return strip_.Position().fadeStep != hidden.fadeStep; }, testsupport::kHangLimitMs));
}

// Only http and https links reach the shell, whatever the case of the scheme, and they arrive
// exactly as written. The title counts as visited after a click even when nothing is opened.
TEST_F(TickerStripTest, ClickOpensOnlyWebAddressesAndMarksVisited) {
  struct Row {
    const char* link;
    bool opens;
  } rows[] = {
      {"http://news.example/artikel?id=1", true},
      {"HTTPS://News.Example/", true},
      {"file:///C:/windows/notepad.exe", false},
      {"javascript:alert(1)", false},
      {"C:\\windows\\notepad.exe", false},
      {"flurrix:aktion=addnews&url=http://x.example/", false},
      {"", false},
  };
  for (const Row& row : rows) {
    shell_.calls.clear();
    // Each row gets a new list with an unvisited item, and the recorder is cleared before it, so
    // no row sees the result of the one before.
    StartWith(ticker::kFadeMode, News({{"Eine Nachricht", row.link}}));
    MoveMouse(50, 10);
    ::SendMessageA(control_, WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
    EXPECT_TRUE(strip_.Items()[0].visited) << row.link;
    EXPECT_EQ(shell_.Targets(), row.opens ? std::vector<std::string>{row.link} : std::vector<std::string>{}) << row.link;
    LeaveMouse();
  }
}

TEST_F(TickerStripTest, VisitedTitleIsDrawnInTheVisitedColourWhenScrolling) {
  StartWith(0, News({{"Angeklickte Nachricht", "http://news.example/a"}, {"Andere", "http://news.example/b"}}));
  Ticks(kWidth + 10);
  MoveMouse(ItemX(0) + 4, 10);
  ::SendMessageA(control_, WM_LBUTTONUP, 0, MAKELPARAM(ItemX(0) + 4, 10));
  EXPECT_EQ(shell_.Targets(), std::vector<std::string>{"http://news.example/a"});
  LeaveMouse();
  // Draws the line again after the hover has ended, so the title shows its visited colour.
  Ticks(1);
  const Picture p = Capture(control_);
  const int left = ItemX(0), right = ItemX(0) + strip_.Items()[0].width;
  EXPECT_GT(CountColour(p, kVisited, left, right), 20);
  EXPECT_EQ(CountColour(p, kFg, left, right), 0);
  EXPECT_EQ(CountColour(p, kVisited, ItemX(1), ItemX(1) + strip_.Items()[1].width), 0);
}

TEST_F(TickerStripTest, NotifyWindowGetsButtonAndKeyMessages) {
  // Declared before the sink window, so it outlives the window whose user data points to it.
  std::vector<UINT> seen;
  fw::OwnedWindow sink(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  ::SetWindowLongPtrA(sink.Hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  ::SetWindowLongPtrA(sink.Hwnd(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                        // Other messages the sink receives are left out, so seen can be compared
                        // as a whole, order and repeats included. The test never pumps, so the
                        // strip has to deliver these messages directly rather than post them.
                        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP ||
                            m == WM_KEYDOWN)
                          reinterpret_cast<std::vector<UINT>*>(::GetWindowLongPtrA(h, GWLP_USERDATA))->push_back(m);
                        return ::DefWindowProcA(h, m, w, l);
                      }));
  StartWith(0, News({{"Eine Nachricht", ""}}));
  strip_.notifyWindow = sink.Hwnd();
  for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_KEYDOWN})
    ::SendMessageA(control_, m, 0, 0);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_KEYDOWN}));
  // The strip outlives the local sink window, so the handle must be cleared before the sink is
  // destroyed.
  strip_.notifyWindow = nullptr;
}

TEST_F(TickerStripTest, NewFaceReachesARunningStripAtItsNextTick) {
  StartWith(0, News({{"Eine Nachricht", ""}}));
  Ticks(30);
  EXPECT_EQ(strip_.FaceInUse(), "Tahoma");
  const int width = strip_.Items()[0].width;
  // A face of other widths than Tahoma among those the prefix has.
  auto widthIn = [](const char* face) {
    fw::MemoryDC dc(nullptr);
    fw::Font font(::CreateFontA(kHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face));
    // Declared after the font, so the font is out of the DC again before it is deleted.
    fw::SelectGuard select(dc.Get(), font.Get());
    SIZE size{};
    ::GetTextExtentPoint32A(dc.Get(), "Eine Nachricht", 14, &size);
    return size.cx;
  };
  std::string other;
  // Windows substitutes another font for a face that isn't installed, so a name alone proves
  // nothing. Only a face that measures differently from Tahoma can show that the items were
  // measured again.
  for (const char* face : {"Courier New", "DejaVu Sans Mono", "DejaVu Serif", "Marlett", "Times New Roman"})
    if (widthIn(face) != widthIn("Tahoma")) {
      other = face;
      break;
    }
  ASSERT_FALSE(other.empty());
  TickerStrip::Style().font = other;
  Ticks(1);
  EXPECT_EQ(strip_.FaceInUse(), other);
  EXPECT_EQ(strip_.Position().scrollOffset, -kWidth + 31);  // kept its place
  EXPECT_NE(strip_.Items()[0].width, width);                // measured again in the new face
}

TEST_F(TickerStripTest, EmptyNewsShowsTheFourHints) {
  // Read from the settings rather than written out, so the expected links follow whatever site
  // address is configured.
  const std::string base = sys::LoadMakerAddresses(sys::Settings()).site;
  EXPECT_EQ(strip_.SetNews(ticker::NewsItemList{}), 4);
  ASSERT_EQ(strip_.Items().Size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"Keine News ?", base + "?seite=Newsquellen"},
      {"Newsquellen", base + "?seite=Newsquellen"},
      {"! Infos für Webmaster !", base + "?seite=Webmasterticker&"},
      {"Aktivieren Sie bitte die Newsquellen mit dem Häckchen", base + "?seite=Newsquellen"},
  };
  for (int i = 0; i < 4; ++i) {
    // The expected titles are treated as Windows-1252 bytes and have to be converted before they
    // can equal the stored ones.
    EXPECT_EQ(strip_.Items()[i].title, text::Utf8From1252(expected[i].first));  // items hold UTF-8
    EXPECT_EQ(strip_.Items()[i].link, expected[i].second);
  }
}

TEST_F(TickerStripTest, AddItemNeedsMoreThanThreeCharactersAndMeasures) {
  StartWith(0, News({{"Eine Nachricht", ""}}));
  // Three characters are refused without changing the list, four are accepted. The new item has
  // its width and offset at once, with no tick in between.
  strip_.AddItem("Abc", "http://x.example/");
  EXPECT_EQ(strip_.Items().Size(), 1u);
  strip_.AddItem("Abcd", "http://x.example/");
  ASSERT_EQ(strip_.Items().Size(), 2u);
  EXPECT_GT(strip_.Items()[1].width, 0);
  EXPECT_EQ(strip_.Items()[1].offset, strip_.Items()[0].width + strip_.SeparatorWidth());
}

TEST_F(TickerStripTest, SetNewsFromAnotherThreadArrivesThroughTheWindow) {
  StartWith(0, News({{"Alte Nachricht", ""}}));
  Ticks(12);
  const ticker::NewsItemList fresh = News({{"Neu eins", "http://a.example/"}, {"Neu zwei", ""}, {"Neu drei", ""}});
  int answered = 0;
  std::thread loader([&] { answered = strip_.SetNews(fresh); });
  // This thread pumps no messages while it waits in join, so SetNews must answer without waiting
  // for the window's thread; otherwise both would block forever. The join also makes it valid to
  // read answered.
  loader.join();
  EXPECT_EQ(answered, 3);
  EXPECT_EQ(strip_.Items().Size(), 1u);  // not before the window's thread took it
  ASSERT_TRUE(testsupport::PumpUntil([&] { return strip_.Items().Size() == 3; }, 2000));
  EXPECT_EQ(strip_.Items()[2].title, "Neu drei");
  EXPECT_GT(strip_.Items()[2].offset, 0);
  // 12 ticks had led to -388. The timer may add more while pumping, so only a lower bound can be
  // checked.
  EXPECT_GE(strip_.Position().scrollOffset, -kWidth + 12);  // the line goes on from where it was
}

TEST_F(TickerStripTest, ResizeKeepsTheLinesPlaceRelativeToTheText) {
  StartWith(0, News({{"Eine Nachricht", ""}}));
  Ticks(kWidth + 100);  // scrollOffset 100
  ::SetWindowPos(control_, nullptr, 0, 0, kWidth, 33, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(strip_.FontHeight(), 33);
  // The offset grows with the font height: 100 * 33 / 22 = 150.
  EXPECT_EQ(strip_.Position().scrollOffset, 150);
}

TEST_F(TickerStripTest, StepMovesByHand) {
  StartWith(0, News({{"Eine Nachricht", ""}, {"Zweite", ""}}));
  strip_.Step(true);
  // A step in scroll mode is half the strip's width: -400 - 200 = -600.
  EXPECT_EQ(strip_.Position().scrollOffset, -kWidth - kWidth / 2);
  strip_.mode = ticker::kFadeMode;
  strip_.Step(true);
  // In fade mode a step goes to the next title and starts its fade from the beginning.
  EXPECT_EQ(strip_.Position().current, 1);
  EXPECT_EQ(strip_.Position().fadeStep, 0);
}

// Speeds are held to 10 through 150, and both the return value and the stored setting are the
// clamped one.
TEST_F(TickerStripTest, SpeedIsClampedAndStored) {
  EXPECT_EQ(strip_.SetSpeed(5), 10);
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "m_speed", 0, -1, -1), 10);
  EXPECT_EQ(strip_.SetSpeed(500), 150);
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "m_speed", 0, -1, -1), 150);
}

TEST_F(TickerStripTest, FadeTitleTooWideDropsSeparatorsThenGetsAnEllipsis) {
  StartWith(ticker::kFadeMode, News({{"Mittel lange Nachricht hier", ""}}));
  const int title = strip_.Items()[0].width;
  const int separator = strip_.SeparatorWidth();
  // Keeps title - 20 in the last row a usable window width.
  ASSERT_GT(title, 100);
  struct Row {
    int width;
    int expectedRectWidth;
  } rows[] = {{title + 2 * separator + 4, title + 2 * separator}, {title + 4, title}, {title - 20, title - 20}};
  for (const Row& row : rows) {
    ::SetWindowPos(control_, nullptr, 0, 0, row.width, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    Ticks(1);
    const RECT r = strip_.TitleRect();
    EXPECT_EQ(r.right - r.left, row.expectedRectWidth) << row.width;
  }
}

TEST(TickerStyle, LoadSaveAndReset) {
  testsupport::SettingsSandbox sandbox;
  sys::SettingsStore& settings = sys::Settings();
  settings.PutInt("TickerColor", "sys", 0);
  settings.PutInt("TickerColor", "bg", 0x112233);
  settings.PutInt("TickerColor", "v", 0x445566);
  settings.PutString("TickerColor", "font", "Courier New");
  TickerStrip::Style() = ticker::TickerStyle{1, 1, 2, 3, 4, "Arial"};
  TickerStrip::LoadStyle(sys::Settings());
  // A reference to the shared style, so the checks after the second LoadStyle see the new values
  // through it.
  const ticker::TickerStyle& s = TickerStrip::Style();
  EXPECT_EQ(s.sys, 0);
  EXPECT_EQ(s.bg, 0x112233u);
  EXPECT_EQ(s.fg, 2u);  // missing: keeps its current value
  EXPECT_EQ(s.hover, 3u);
  EXPECT_EQ(s.visited, 0x445566u);
  EXPECT_EQ(s.font, "Courier New");

  // With sys set to 1 the stored colours and font are passed over: the colours come from the
  // system and the font is Arial although Courier New is still stored.
  settings.PutInt("TickerColor", "sys", 1);
  TickerStrip::LoadStyle(sys::Settings());
  EXPECT_EQ(s.bg, ::GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(s.fg, ::GetSysColor(COLOR_CAPTIONTEXT));
  EXPECT_EQ(s.hover, ::GetSysColor(COLOR_HOTLIGHT));
  EXPECT_EQ(s.visited, ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(s.font, "Arial");

  // With 0 in memory, a reset that merely saved the current style would store 0, so the 1 expected
  // below has to come from the reset itself.
  TickerStrip::Style().sys = 0;
  TickerStrip::ResetStyle(sys::Settings());
  EXPECT_EQ(settings.GetString("TickerColor", "font", ""), "Tahoma");
  EXPECT_EQ(settings.GetInt("TickerColor", "sys", 0, -1, -1), 1);
  EXPECT_EQ(settings.GetInt("TickerColor", "h", 0, -1, -1), static_cast<int>(::GetSysColor(COLOR_HOTLIGHT)));
  // No fixture cleans up here, so the shared style is put back by hand.
  TickerStrip::Style() = ticker::TickerStyle{};
}

TEST(TickerStyle, DefaultsBeforeAnyLoad) {
  // A new object rather than the shared style, so the result doesn't depend on which tests ran
  // before.
  const ticker::TickerStyle fresh;
  EXPECT_EQ(fresh.font, "Arial");
  EXPECT_EQ(fresh.bg, 0u);
  EXPECT_EQ(fresh.fg, 0u);
  EXPECT_EQ(fresh.hover, 0u);
  EXPECT_EQ(fresh.visited, 0u);
}

}  // namespace
