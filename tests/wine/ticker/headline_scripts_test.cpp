// Headlines in Greek, Cyrillic, Chinese, Polish, Turkish and with an emoji, from a feed to the
// strip's pixels, the known-news file and the overview page, as the Windows build runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/wide_text.h"
#include "framework/window_ref.h"
#include "support/settings_sandbox.h"
#include "support/temp_files.h"
#include "system/core/file_bytes.h"
#include "system/settings_store.h"
#include "ticker/core/extract_items.h"
#include "ticker/core/known_news.h"
#include "ticker/core/overview_page.h"
#include "ticker/bar/ticker_strip.h"

// The native cases too.
#include "../../native/ticker/headline_scripts_test.cpp"

namespace {

using ticker::TickerStrip;

// Sends one set of titles through the feed parser to the places where they end up, and compares
// each with something made apart from the code under test. For the strip, the window's pixels are
// set against the same text drawn by a single ExtTextOutW call; for the files, the titles are read
// back and compared as UTF-8. The fixture sets the style shared by all strips, attaches a strip to
// a child window and drives it with timer messages it sends itself, so no case waits for real
// time.
constexpr COLORREF kBg = RGB(0, 0, 80);
constexpr COLORREF kFg = RGB(255, 255, 255);
// Window, reference and capture share this size, which is what allows comparing their pixels by
// index. kHeight is also the font height.
constexpr int kWidth = 700, kHeight = 22, kLeftMargin = 10;
constexpr const char* kFace = "Arial";  // the face with system colours; the test prefix links fonts to it

// The order matters: cases below pick the Chinese title as index 2 and the Polish one as index 3.
const std::vector<std::string> kTitles = {u8"Καλά Χριστούγεννα", u8"Новости дня", u8"北京下雪了",
                                          u8"Wrzesień w Łodzi", u8"İstanbul'da kış ğüş", u8"Schnee 😀 heute"};

// What the feed of a news load holds for them (UTF-8, the default).
std::string Feed() {
  // Titles go in unescaped, so a new one must not contain "&" or "<".
  std::string feed = "<?xml version=\"1.0\"?><rss><channel>";
  for (std::size_t i = 0; i < kTitles.size(); ++i)
    feed += "<item><title>" + kTitles[i] + "</title><link>https://n.example/" + std::to_string(i) + "</link></item>";
  return feed + "</channel></rss>";
}

ticker::NewsItemList ReadNews() {
  // The empty list passed as third argument means that no headline is known beforehand.
  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems(Feed(), {{"quelle", "Welt"}, {"url", "https://n.example/"}}, ticker::NewsItemList(), items,
                       newCount, 1766044800);
  return items;
}

// A 32-bit picture of `width` x `height` in the strip's background, drawn into by `draw`.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    // The pixel memory in `bits_` belongs to the bitmap and is valid only as long as `bitmap_`
    // holds it.
    bitmap_.Reset(fw::CreateDib32(width, height, &bits_));
    select_ = ::SelectObject(dc_.Get(), bitmap_.Get());
    ::SetBkColor(dc_.Get(), kBg);
    const RECT all{0, 0, width, height};
    ::ExtTextOutW(dc_.Get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  }
  // Puts the DC's own bitmap back. Members then go in reverse order, `dc_` before `bitmap_`, so
  // the picture is no longer selected when it is deleted.
  ~Canvas() { ::SelectObject(dc_.Get(), select_); }
  HDC Dc() const { return dc_.Get(); }
  // GDI may hold drawing calls back, so they are flushed before the memory is read. The result is
  // a copy that outlives the canvas. The top byte of each pixel carries no colour and is cleared
  // to keep it out of comparisons.
  std::vector<std::uint32_t> Pixels() const {
    ::GdiFlush();
    const auto* px = static_cast<const std::uint32_t*>(bits_);
    // 32-bit rows have no padding, so width times height covers the picture exactly.
    std::vector<std::uint32_t> out(px, px + width_ * height_);
    for (std::uint32_t& v : out) v &= 0x00FFFFFF;
    return out;
  }

 private:
  int width_, height_;
  void* bits_ = nullptr;
  fw::Bitmap bitmap_;
  fw::MemoryDC dc_{nullptr};
  HGDIOBJ select_ = nullptr;
};

// The strip's font: its face, the strip's height, bold.
HFONT StripFont() {
  // A positive height asks for a cell of 22 pixels, with the internal leading included. The caller
  // owns the font.
  return ::CreateFontA(kHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                       CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, kFace);
}

// `text` drawn with the wide text call in the strip's font and colour at (x, y).
std::vector<std::uint32_t> Reference(const std::wstring& text, int x, int y) {
  Canvas canvas(kWidth, kHeight);
  fw::Font font(StripFont());
  // Declared after the font and so destroyed before it, which ends the selection before the font
  // is deleted.
  fw::SelectGuard select(canvas.Dc(), font.Get());
  ::SetBkMode(canvas.Dc(), TRANSPARENT);
  ::SetTextColor(canvas.Dc(), kFg);
  ::ExtTextOutW(canvas.Dc(), x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  return canvas.Pixels();
}

// Copies from the window itself, so the host must be visible: hidden parts of a window hold no
// pixels to copy.
std::vector<std::uint32_t> Capture(HWND window) {
  Canvas canvas(kWidth, kHeight);
  {
    fw::WindowDC source(window);
    ::BitBlt(canvas.Dc(), 0, 0, kWidth, kHeight, source.Get(), 0, 0, SRCCOPY);
  }
  return canvas.Pixels();
}

int Ink(const std::vector<std::uint32_t>& pixels) {
  int n = 0;
  // A COLORREF keeps red in the lowest byte, a pixel of the bitmap keeps blue there, so the
  // background is put together anew: RGB(0, 0, 80) is 0x500000 as a COLORREF but 0x000050 in the
  // picture.
  for (std::uint32_t v : pixels) n += v != ((GetRValue(kBg) << 16) | (GetGValue(kBg) << 8) | GetBValue(kBg));
  return n;
}

class HeadlineScriptsUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the strip is attached, so that it finds these colours and this face from the
    // start.
    TickerStrip::Style() = ticker::TickerStyle{0, kBg, kFg, RGB(255, 0, 0), RGB(0, 255, 0), kFace};
    host_.Reset(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Host", WS_POPUP | WS_VISIBLE, 50, 200, kWidth + 20,
                                  40, nullptr, nullptr, nullptr, nullptr));
    control_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host_.Hwnd(),
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(strip_.Attach(control_));
  }
  // The style is shared beyond this fixture, so the default is put back for other tests.
  void TearDown() override { TickerStrip::Style() = ticker::TickerStyle{}; }
  void Ticks(int n) {
    // A sent message is handled before the call returns, and no message loop runs here that could
    // deliver ticks of a real timer, so the strip gets exactly n.
    for (int i = 0; i < n; ++i) ::SendMessageA(control_, WM_TIMER, TickerStrip::kTimerId, 0);
  }

  // Destroyed from the bottom up: the strip goes while its window still exists, then the host with
  // its child control, and last the sandbox with the settings the strip was given.
  testsupport::SettingsSandbox sandbox_;
  fw::OwnedWindow host_;
  HWND control_ = nullptr;
  TickerStrip strip_{sys::Settings()};
};

// The height of "Xj" in the strip's font, by which the strip places its text.
int TextHeight() {
  // Its size does not matter, since text is only measured here, not drawn.
  Canvas canvas(8, 8);
  fw::Font font(StripFont());
  fw::SelectGuard select(canvas.Dc(), font.Get());
  SIZE size{};
  ::GetTextExtentPoint32A(canvas.Dc(), "Xj", 2, &size);
  return size.cy;
}

TEST_F(HeadlineScriptsUnderWine, ScrollingStripShowsEachHeadlineAsTheWideTextCallDrawsIt) {
  const ticker::NewsItemList news = ReadNews();
  ASSERT_EQ(news.Size(), kTitles.size());
  // Halves each height by itself, unlike the fading case below, which halves the difference. For a
  // text height of 21 this gives 11 - 10 = 1, the other (22 - 21) / 2 = 0.
  const int top = kHeight / 2 - TextHeight() / 2;
  for (std::size_t i = 0; i < news.Size(); ++i) {
    SCOPED_TRACE(i);
    ticker::NewsItemList one;
    // One headline at a time, so that Items()[0] is the one compared and no neighbour comes into
    // view.
    one.Append(news[i]);
    strip_.mode = 0;
    strip_.SetNews(one);
    strip_.Start();
    // From the right edge to kLeftMargin, one column a tick: the picture made of the columns.
    Ticks(kWidth - kLeftMargin);
    // 690 ticks take the text from x = 700 to x = 10. Checked first, because a text one column off
    // would make the comparison below fail without telling why.
    ASSERT_EQ(strip_.Items()[0].offset - strip_.Position().scrollOffset, kLeftMargin);
    const std::wstring line = fw::WideFromUtf8(kTitles[i]) + fw::WideFromUtf8(ticker::kSeparator);
    const std::vector<std::uint32_t> reference = Reference(line, kLeftMargin, top);
    const std::vector<std::uint32_t> scrolled = Capture(control_);
    // Two blank pictures would be equal too, so the reference must hold visible text.
    ASSERT_GT(Ink(reference), 50);
    int differing = 0;
    for (std::size_t p = 0; p < reference.size(); ++p) differing += reference[p] != scrolled[p];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(HeadlineScriptsUnderWine, FadingStripShowsTheHeadlineWithItsOwnLetters) {
  ticker::NewsItemList one;
  one.Append(ReadNews()[2]);  // the Chinese one
  strip_.mode = ticker::kFadeMode;
  strip_.SetNews(one);
  strip_.Start();
  Ticks(400);  // fully faded in and holding
  const std::vector<std::uint32_t> shown = Capture(control_);
  const int width = strip_.Items()[0].width;
  const std::wstring separator = fw::WideFromUtf8(ticker::kSeparator);
  // Separator, title and separator are centred together. With a title of 200 and a separator of 10
  // pixels the text starts at (700 - 200 - 20) / 2 = 240.
  const int left = (kWidth - width - 2 * strip_.SeparatorWidth()) / 2;
  const std::vector<std::uint32_t> reference =
      Reference(separator + fw::WideFromUtf8(kTitles[2]) + separator, left, (kHeight - TextHeight()) / 2);
  ASSERT_GT(Ink(reference), 50);
  // Compares the number of pixels that differ from the background, not their places or exact
  // colours.
  EXPECT_EQ(Ink(shown), Ink(reference));
}

// The test prefix links fonts to the faces asked for, as Windows does: a face that lacks CJK
// letters still draws them, unlike characters that no font has.
TEST(FontFallback, TheStripFaceDrawsWhatItLacksFromALinkedFont) {
  const std::string chinese = u8"北京下雪了";
  const std::vector<std::uint32_t> drawn = Reference(fw::WideFromUtf8(chinese), 0, 0);
  // U+E000 lies in the private use area, for which fonts normally have no glyph. Five of them
  // match the five Chinese characters, so without a linked font both pictures would show the same
  // row of placeholders.
  const std::vector<std::uint32_t> missing = Reference(std::wstring(5, static_cast<wchar_t>(0xE000)), 0, 0);
  int differing = 0;
  for (std::size_t p = 0; p < drawn.size(); ++p) differing += drawn[p] != missing[p];
  EXPECT_GT(differing, 100);
}

TEST(HeadlineFiles, KnownNewsFileAndOverviewPageHoldTheHeadlinesAsUtf8) {
  const ticker::NewsItemList news = ReadNews();
  ASSERT_EQ(news.Size(), kTitles.size());
  testsupport::TempFiles temp;
  const std::string known = temp.Write("headline_scripts_known.fcel", "");
  ASSERT_TRUE(ticker::SaveKnownNews(known, news));
  const ticker::NewsItemList back = ticker::LoadKnownNews(known);
  ASSERT_EQ(back.Size(), kTitles.size());
  for (std::size_t i = 0; i < kTitles.size(); ++i) EXPECT_EQ(back[i].title, kTitles[i]);
  std::string bytes;
  ASSERT_TRUE(sys::ReadFileBytes(known, bytes));
  // Formatting what was loaded gives the very bytes of the file, so saving and loading lose
  // nothing.
  EXPECT_EQ(bytes, ticker::FormatKnownNews(back));

  ticker::OverviewOptions options;
  options.searchBase = "https://m.example/";
  options.programName = "Glimmerfall";
  const std::string page = temp.Write("headline_scripts_overview.htm", "");
  ASSERT_TRUE(sys::ReplaceFileBytes(page, ticker::OverviewPage(back, options)));
  std::string html;
  ASSERT_TRUE(sys::ReadFileBytes(page, html));
  // 22 is the length of the tag, which must open the page so that the encoding is declared before
  // any headline.
  EXPECT_EQ(html.compare(0, 22, "<meta charset=\"utf-8\">"), 0);
  for (const std::string& title : kTitles) EXPECT_NE(html.find(">" + title + "</a>"), std::string::npos) << title;
}

TEST(HeadlineFiles, AnOlderKnownNewsFileIsReadWithItsUmlautsAndCountsNothingAsNew) {
  testsupport::TempFiles temp;
  // The umlauts are single Windows-1252 bytes here, not UTF-8, and the Polish title is spelled
  // with plain letters.
  const std::string path = temp.Write("headline_scripts_old.fcel",
                                      "1700000000\tGl\xFChwein in M\xFCnchen\thttps://n.example/a\tWelt\t\r\n"
                                      "1700000001\tWrzesien w Lodzi\thttps://n.example/3\tWelt\t\r\n");
  const ticker::NewsItemList known = ticker::LoadKnownTitles(path);
  ASSERT_EQ(known.Size(), 2u);
  EXPECT_EQ(known[0].title, u8"Glühwein in München");
  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems("<rss><item><title>Gl\xC3\xBChwein in M\xC3\xBCnchen</title></item><item><title>" + kTitles[3] +
                           "</title></item></rss>",
                       {{"quelle", "Welt"}}, known, items, newCount, 1766044800);
  ASSERT_EQ(items.Size(), 2u);
  // The feed's items have no links, so the titles alone must match, "Wrzesien w Lodzi" with the
  // Polish spelling included.
  EXPECT_EQ(newCount, 0);
  EXPECT_EQ(items[1].title, kTitles[3]);
  // The title comes from the feed but the time from the known entry, not the 1766044800 passed to
  // the call.
  EXPECT_EQ(items[1].firstSeen, 1700000001);
}

}  // namespace
