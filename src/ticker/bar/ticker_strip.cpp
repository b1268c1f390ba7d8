/*
 * Draws news titles into an off-screen buffer on each timer tick, as a scrolling line or as one
 * fading title at a time, and copies the buffer to the window. Restart builds the fonts and buffer
 * for the current size, Measure fills in the widths that drawing and hit testing rely on, and
 * DrawFrame picks the drawing mode. Each drawing records what the buffer now holds, so that the
 * next tick can reuse it. Mouse handling pauses the timer over a title. News from another thread
 * is posted to the window's own thread as a heap copy, which the receiver frees.
 */
#include "ticker/bar/ticker_strip.h"

#include "framework/shell_open.h"

#include <utility>

#include "system/maker_settings.h"
#include "system/settings_store.h"
#include "framework/wide_text.h"
#include "text/core/charset.h"
#include "text/core/web_address.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {
namespace {

void TakeSystemColours(TickerStyle& style) {
  style.bg = ::GetSysColor(COLOR_INACTIVECAPTION);
  style.fg = ::GetSysColor(COLOR_CAPTIONTEXT);
  style.hover = ::GetSysColor(COLOR_HOTLIGHT);
  style.visited = ::GetSysColor(COLOR_HIGHLIGHT);
}

// A positive height asks for that cell height, so the text fills the strip from top to bottom.
HFONT MakeTickerFont(int height, const std::string& face) {
  return ::CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                       CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, face.c_str());
}

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// The size of `text` and where each of its UTF-16 units ends.
SIZE MeasureText(HDC dc, const std::wstring& text, std::vector<int>& extents) {
  SIZE size{};
  // The extents are running totals: units 8, 6 and 7 pixels wide give 8, 14, 21. Because no fit
  // count is requested, the maximum extent of 0 is ignored and the whole text is measured.
  extents.assign(text.size(), 0);
  ::GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, extents.data(), &size);
  return size;
}

// The second half of a surrogate pair, such as DE00 in D83D DE00 for U+1F600.
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// An opaque text output without text fills the rectangle in the background colour, with no brush
// to create or free.
void FillBackground(HDC dc, const RECT& r) {
  ::SetBkColor(dc, TickerStrip::Style().bg);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

bool OnWindowThread(HWND hwnd) { return ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId(); }

// The attached strips, for the timer callback (at most one per strip; touched by UI threads only
// as they attach, tick and destroy their own strips).
struct LiveStrip {
  HWND hwnd;
  TickerStrip* strip;
};
std::vector<LiveStrip>& LiveStrips() {
  static std::vector<LiveStrip> strips;
  return strips;
}

}  // namespace

// The off-screen bitmap every frame is drawn into: a memory DC with a bitmap of the client
// size and the strip's font, made once per layout. The font stays selected: under Wine every
// font selection into a display-compatible DC costs a font lookup and X resource queries.
class TickerStrip::BackBuffer {
 public:
  BackBuffer(HWND window, int width, int height, HFONT font) : width_(width), height_(height) {
    fw::WindowDC screen(window);
    dc_ = ::CreateCompatibleDC(screen.Get());
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    bitmap_ = ::CreateCompatibleBitmap(screen.Get(), width, height);
    previous_ = dc_ && bitmap_ ? ::SelectObject(dc_, bitmap_) : nullptr;
    if (previous_ && font) previousFont_ = ::SelectObject(dc_, font);
  }
  // The original objects go back in first, because a bitmap still selected into a DC cannot be
  // deleted. The font is not deleted here; it belongs to the strip.
  ~BackBuffer() {
    if (previousFont_) ::SelectObject(dc_, previousFont_);
    if (previous_) ::SelectObject(dc_, previous_);
    if (bitmap_) ::DeleteObject(bitmap_);
    if (dc_) ::DeleteDC(dc_);
  }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // previous_ is set only if the DC and bitmap were both made and the bitmap was selected, so it
  // stands for all three steps.
  bool Valid() const { return previous_ != nullptr; }
  HDC Dc() const { return dc_; }
  RECT Rect() const { return RECT{0, 0, width_, height_}; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HGDIOBJ previousFont_ = nullptr;
};

// One style shared by all strips. A change needs no notification: DrawFrame compares the colours
// and Tick the font name with what was last used.
TickerStyle& TickerStrip::Style() {
  static TickerStyle style;
  return style;
}

// With system colours switched on, the stored colours and font are not read at all. Otherwise a
// setting that is absent leaves the present value of the style as it is.
void TickerStrip::LoadStyle(sys::SettingsStore& settings) {
  TickerStyle& style = Style();
  style.sys = settings.Get(kSystemColoursSetting);
  if (style.sys != 0) {
    TakeSystemColours(style);
    style.font = "Arial";
    return;
  }
  style.bg = static_cast<COLORREF>(settings.GetOr(kBackgroundSetting, static_cast<int>(style.bg)));
  style.fg = static_cast<COLORREF>(settings.GetOr(kTextColourSetting, static_cast<int>(style.fg)));
  style.hover = static_cast<COLORREF>(settings.GetOr(kHoverColourSetting, static_cast<int>(style.hover)));
  style.visited = static_cast<COLORREF>(settings.GetOr(kVisitedColourSetting, static_cast<int>(style.visited)));
  style.font = settings.GetOr(kFontSetting, style.font);
}

void TickerStrip::SaveStyle(sys::SettingsStore& settings) {
  const TickerStyle& style = Style();
  settings.Put(kSystemColoursSetting, style.sys);
  settings.Put(kBackgroundSetting, static_cast<int>(style.bg));
  settings.Put(kTextColourSetting, static_cast<int>(style.fg));
  settings.Put(kHoverColourSetting, static_cast<int>(style.hover));
  settings.Put(kVisitedColourSetting, static_cast<int>(style.visited));
  settings.Put(kFontSetting, style.font);
}

// Writes the defaults back at once, so stored colours from before are overwritten too.
void TickerStrip::ResetStyle(sys::SettingsStore& settings) {
  TickerStyle& style = Style();
  TakeSystemColours(style);
  style.font = "Tahoma";
  style.sys = 1;
  SaveStyle(settings);
}

TickerStrip::TickerStrip(sys::SettingsStore& settings, fw::Shell& shell)
    : settings_(settings),
      speed_(settings.Get(kSpeedSetting)),
      handCursor_(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649))),  // IDC_HAND
      arrowCursor_(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512))),  // IDC_ARROW
      shell_(shell) {}

// The timer and the posted news are cleared while the window still exists, as both are found by
// its handle. Leaving the live list keeps a late tick from reaching a destroyed strip.
TickerStrip::~TickerStrip() {
  if (hwnd_ && ::IsWindow(hwnd_)) {
    StopTimer();
    DropPendingNews();
  }
  Enlist(false);
  Detach();
}

// Takes out the strip's entry before adding a new one, so enlisting twice cannot leave two entries
// or an old window handle behind.
void TickerStrip::Enlist(bool on) {
  std::vector<LiveStrip>& strips = LiveStrips();
  for (auto it = strips.begin(); it != strips.end();)
    it = it->strip == this ? strips.erase(it) : it + 1;
  if (on && hwnd_) strips.push_back({hwnd_, this});
}

// Ticks arrive through a timer callback rather than through the window procedure: under Wine a
// message through SetWindowSubclass costs about 40 us, more than drawing a whole tick.
void CALLBACK TickerStrip::OnTimerTick(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (id != kTimerId) return;
  for (const LiveStrip& live : LiveStrips())
    if (live.hwnd == hwnd) {
      live.strip->Tick();
      // Leaving straight after the tick means the loop does not go on over a list that may have
      // changed in the meantime.
      return;
    }
}

bool TickerStrip::Attach(HWND control) {
  // Taken off the list before the control changes; if attaching fails, the strip stays off it and
  // gets no ticks.
  Enlist(false);
  if (!ControlSubclass::Attach(control)) return false;
  Enlist(true);
  // Statics answer HTTRANSPARENT to hit tests unless they notify.
  ModifyStyle(0, SS_NOTIFY);
  hovered_ = -1;  // a new control (the bar opened again) starts unpaused
  tracking_ = false;
  return true;
}

void TickerStrip::Start() { Restart(false); }

// Rebuilds everything that depends on the client size or the font, then draws a first frame into
// the buffer without advancing. `keepOffset` is for a change of font, where the line goes on from
// where it was.
void TickerStrip::Restart(bool keepOffset) {
  if (!hwnd_) return;
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const TickerStyle& style = Style();
  // The buffer goes before the fonts, because it has the old font selected and a selected font
  // cannot be deleted.
  buffer_.reset();
  drawnValid_ = false;
  font_.Reset(MakeTickerFont(height, style.font));
  hoverFont_.Reset(MakeTickerFont(height, style.font));
  fontHeight_ = height;
  faceInUse_ = style.font;
  if (width > 0 && height > 0) {
    buffer_ = std::make_unique<BackBuffer>(hwnd_, width, height, font_.Get());
    // Without a usable buffer the strip draws nothing, and WM_PAINT only fills the background.
    if (!buffer_->Valid()) buffer_.reset();
  }
  // An offset of minus the width puts the start of the line at the right edge: with a width of
  // 300, an item at offset 0 is drawn at x = 0 - (-300) = 300 and moves in from there.
  if (!keepOffset) position_.scrollOffset = -width;
  StopTimer();
  StartTimer();
  // After the buffer is made, so that the widths come from the very DC the text is drawn into.
  Measure();
  if (buffer_) DrawFrame(buffer_->Dc(), false);
}

// Refreshes every value derived from the titles: the wide text, the running extents, the item
// sizes and, through LayOutOffsets, their places on the line. Whatever changes items_ or the font
// must be followed by this before drawing, or wide_ and extents_ no longer match the items.
void TickerStrip::Measure() {
  // Before the first layout there is no buffer yet; the screen's fonts then stand in.
  fw::MemoryDC scratch(nullptr);
  HDC dc = buffer_ ? buffer_->Dc() : scratch.Get();
  fw::SelectGuard select(dc, font_.Get());
  wideSeparator_ = fw::WideFromUtf8(kSeparator);
  separatorWidth_ = MeasureText(dc, wideSeparator_, separatorExtents_).cx;
  textHeight_ = TextSize(dc, "Xj").cy;
  extents_.resize(items_.Size());
  wide_.resize(items_.Size());
  for (std::size_t i = 0; i < items_.Size(); ++i) {
    wide_[i] = fw::WideFromUtf8(items_[i].title);
    const SIZE size = MeasureText(dc, wide_[i], extents_[i]);
    items_[i].width = size.cx;
    items_[i].height = size.cy;
  }
  LayOutOffsets(items_, separatorWidth_);
  // The picture in the buffer shows the old layout and must not be shifted or reused.
  drawnValid_ = false;
}

// Setting a timer with the same id replaces the running one, so this also serves to change the
// interval. It ends the slow waiting state as well.
void TickerStrip::StartTimer() {
  if (!hwnd_) return;
  ::SetTimer(hwnd_, kTimerId, static_cast<UINT>(speed_), &TickerStrip::OnTimerTick);
  timerRunning_ = true;
  waiting_ = false;
}

void TickerStrip::StopTimer() {
  if (hwnd_) ::KillTimer(hwnd_, kTimerId);
  timerRunning_ = false;
}

int TickerStrip::SetSpeed(int ms) {
  speed_ = ClampSpeed(ms);
  // While the mouse rests on a title the strip is paused; the new speed then takes effect when the
  // timer starts again.
  if (hwnd_ && hovered_ < 0) StartTimer();
  settings_.Put(kSpeedSetting, speed_);
  return speed_;
}

// May be called from any thread once the strip is attached; from another thread it only posts a
// copy, and the return value is the count to be shown, not proof of delivery. An empty list brings
// up the hints. `items` must not be the strip's own list, which is cleared before `items` is read.
int TickerStrip::SetNews(const NewsItemList& items) {
  // The 4 is the number of hints below and must change with them; it is needed here because the
  // posting branch returns before they are built.
  const int count = items.Empty() ? 4 : static_cast<int>(items.Size());
  if (hwnd_ && ::IsWindow(hwnd_) && !OnWindowThread(hwnd_)) {
    auto* copy = new NewsItemList(items);
    // A successful post passes ownership of the copy to the message, to be freed by TakeNews or
    // DropPendingNews. If the post fails nobody else will free it.
    if (!::PostMessageA(hwnd_, kStripSetNews, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
    return count;
  }
  items_.Clear();
  if (items.Empty()) {
    const std::string base = sys::LoadMakerAddresses(settings_).site;
    const std::pair<const char*, const char*> hints[] = {
        {"Keine News ?", "?seite=Newsquellen"},
        {"Newsquellen", "?seite=Newsquellen"},
        {"! Infos für Webmaster !", "?seite=Webmasterticker&"},
        {"Aktivieren Sie bitte die Newsquellen mit dem Häckchen", "?seite=Newsquellen"},
    };
    for (const auto& [title, query] : hints) {
      NewsItem item;
      // Item titles are UTF-8, which Measure expects, so the hint literals are converted from
      // Windows-1252.
      item.title = text::Utf8From1252(title);
      item.link = base + query;
      items_.Append(std::move(item));
    }
  } else {
    for (const NewsItem& item : items) items_.Append(item);
  }
  Measure();
  return count;
}

// Takes ownership of the posted copy and frees it on return. This runs on the window's thread, so
// SetNews now fills the list instead of posting again.
void TickerStrip::TakeNews(NewsItemList* items) {
  std::unique_ptr<NewsItemList> owned(items);
  if (owned) SetNews(*owned);
}

// Messages still queued when the window goes would never be handled, and the list each one carries
// would leak.
void TickerStrip::DropPendingNews() {
  MSG msg;
  while (::PeekMessageA(&msg, hwnd_, kStripSetNews, kStripSetNews, PM_REMOVE))
    delete reinterpret_cast<NewsItemList*>(msg.lParam);
}

void TickerStrip::AddItem(const std::string& title, const std::string& link) {
  // Titles of three characters or fewer are dropped: "abc" is ignored, "abcd" is added.
  if (text::CountCharacters(title) <= 3) return;
  NewsItem item;
  item.title = title;
  item.link = link;
  items_.Append(std::move(item));
  Measure();
}

void TickerStrip::Step(bool forward) {
  // `mode` can be set from outside at any time, so it is copied into the position before the
  // position is used.
  position_.mode = mode;
  StepPosition(position_, forward, buffer_ ? buffer_->Width() : ClientRect().right);
  Redraw();
}

void TickerStrip::Tick() {
  if (!hwnd_) return;
  // Another strip or a settings page may have changed the shared font; the offset is kept so that
  // the line does not jump back to its start.
  if (Style().font != faceInUse_) Restart(true);
  if (!buffer_) return;
  // Unseen (a hidden page or bar), the strip only looks now and then whether it shows again;
  // its title waits where it stands.
  const bool visible = IsVisible();
  // Equal values mean the state has just changed: visible while still waiting, or hidden while not
  // yet waiting. Only then is the timer set anew, to the slow interval when hidden and to the
  // normal speed when visible; otherwise each tick would restart it.
  if (visible == waiting_) {
    waiting_ = !visible;
    ::SetTimer(hwnd_, kTimerId, waiting_ ? kHiddenLookMs : static_cast<UINT>(speed_), &TickerStrip::OnTimerTick);
  }
  if (!visible) return;
  DrawFrame(buffer_->Dc(), true);
  // A faded-in title stands most of its time: a picture the window already shows is not copied
  // again.
  if (!presented_) Present();
}

// `advance` is true for timer ticks only. Other callers get the current position painted in full,
// without moving it.
void TickerStrip::DrawFrame(HDC dc, bool advance) {
  // The list may have been filled through Items() since the last measuring.
  if (wide_.size() != items_.Size()) Measure();
  position_.mode = mode;
  const TickerStyle& style = Style();
  const COLORREF colours[4] = {style.bg, style.fg, style.hover, style.visited};
  // The old picture may be built upon only if it is still valid and was drawn in the same mode and
  // the same four colours.
  bool kept = drawnValid_ && drawnMode_ == mode;
  for (int i = 0; i < 4; ++i) kept = kept && drawnColours_[i] == colours[i];
  const RECT client = buffer_->Rect();
  ::SetBkMode(dc, TRANSPARENT);
  const bool changed = mode == kFadeMode ? DrawFade(dc, client, advance, kept)
                                         : DrawScroll(dc, client, advance, kept);
  // Any change makes the window's copy out of date; only Present sets the flag again. An unchanged
  // frame leaves it alone, so a picture not yet copied is still copied on the next tick.
  presented_ = presented_ && !changed;
  drawnValid_ = true;
  drawnMode_ = mode;
  for (int i = 0; i < 4; ++i) drawnColours_[i] = colours[i];
}

// Moves the line one pixel per tick and returns true each time, since the picture changes with
// every step.
bool TickerStrip::DrawScroll(HDC dc, const RECT& client, bool advance, bool kept) {
  if (advance) position_.scrollOffset += 1;
  const int width = client.right;
  // Centres the text: a strip 22 high with text 16 high gives 11 - 8 = 3.
  const int y = client.top + client.bottom / 2 - textHeight_ / 2;
  const ScrollPass pass = PlanScroll(items_, position_.scrollOffset, width, separatorWidth_);
  // In the font the back buffer holds.
  if (kept && advance && position_.scrollOffset == drawnOffset_ + 1 && width > 1) {
    // The line moved one pixel: move the picture and draw the column that came in.
    ::BitBlt(dc, 0, 0, width - 1, client.bottom, dc, 1, 0, SRCCOPY);
    // With a width of 300, the copy moves columns 1 to 299 to 0 to 298, which leaves column 299 to
    // be filled. The right edge of the rectangle is exclusive.
    const RECT column{width - 1, 0, width, client.bottom};
    FillBackground(dc, column);
    DrawItems(dc, pass.drawn, y, &column);
  } else {
    FillBackground(dc, client);
    DrawItems(dc, pass.drawn, y, nullptr);
  }
  // Recorded before a possible restart, so the jump back to -width is not taken for a one-pixel
  // step and the next tick paints the whole line.
  drawnOffset_ = position_.scrollOffset;
  if (advance && pass.restart) position_.scrollOffset = -width;
  return true;
}

// The first `count` items at their places, each title in its colour and its separator in "fg";
// with `column`, only what falls into it.
void TickerStrip::DrawItems(HDC dc, std::size_t count, int y, const RECT* column) {
  const TickerStyle& style = Style();
  for (std::size_t i = 0; i < count; ++i) {
    const NewsItem& item = items_[i];
    // From line to window coordinates: an item at offset 500 with the line scrolled to 450 starts
    // at x = 50.
    const int x = item.offset - position_.scrollOffset;
    const int end = x + item.width + separatorWidth_;
    if (end < 0) continue;  // wholly left of the window
    if (column && (end <= column->left || x >= column->right)) continue;
    COLORREF colour = style.fg;
    if (item.visited) colour = style.visited;
    // Tested last, so the hover colour wins over the visited one.
    if (static_cast<int>(i) == hovered_) colour = style.hover;
    ::SetTextColor(dc, colour);
    DrawRun(dc, x, y, wide_[i], extents_[i], column);
    ::SetTextColor(dc, style.fg);
    DrawRun(dc, x + item.width, y, wideSeparator_, separatorExtents_, column);
  }
}

void TickerStrip::DrawRun(HDC dc, int x, int y, const std::wstring& text, const std::vector<int>& extents,
                           const RECT* column) const {
  if (!column) {
    ::ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    return;
  }
  // The character under the column and one on either side (for glyphs that reach beyond their
  // cell); without kerning they sit where the whole text puts them.
  const std::size_t n = text.size();
  if (n == 0) return;
  // k becomes the first unit that ends to the right of the column's left edge. With six units of
  // 10 pixels at x = 0 and the column at 35, the ends 10, 20 and 30 are passed, so k = 3; units 2
  // to 4 are drawn, starting at x = 20.
  std::size_t k = 0;
  while (k < n && k < extents.size() && x + extents[k] <= column->left) ++k;
  // The column lies beyond the last unit, for example in the separator; the last one is still
  // drawn in case its glyph reaches over.
  if (k >= n) k = n - 1;
  std::size_t first = k > 0 ? k - 1 : 0;
  std::size_t last = k + 2 < n ? k + 2 : n;
  // A character beyond the BMP is two units: never drawn in halves.
  if (first > 0 && IsLowSurrogate(text[first])) --first;
  if (last < n && IsLowSurrogate(text[last])) ++last;
  // The end of the unit before `first` is where `first` begins; for the first unit of all that is
  // x itself.
  const int left = x + (first > 0 && first - 1 < extents.size() ? extents[first - 1] : 0);
  ::ExtTextOutW(dc, left, y, ETO_CLIPPED, column, text.c_str() + first, static_cast<UINT>(last - first), nullptr);
}

// Draws the current title only when its look has changed and returns whether it did. Position,
// colour and hover state together decide that look, so a title that has finished fading costs no
// drawing until the next one comes.
bool TickerStrip::DrawFade(HDC dc, const RECT& client, bool advance, bool kept) {
  if (items_.Empty()) {
    FillBackground(dc, client);
    drawnFade_ = FadeKey{};
    return true;
  }
  const TickerStyle& style = Style();
  // The list may have become shorter since the last frame, and the index is used on items_ and
  // wide_ below.
  position_.current = ValidCurrent(position_.current, items_.Size());
  const FadeKey key{position_.current,
                    hovered_ == position_.current ? style.hover : FadeColour(style.bg, style.fg, position_.fadeStep),
                    hovered_ == position_.current};
  const bool changed = !(kept && advance && key == drawnFade_);
  if (changed) {
    FillBackground(dc, client);
    const std::size_t current = static_cast<std::size_t>(position_.current);
    const NewsItem& item = items_[current];
    const std::wstring& wide = wide_[current];
    // The back buffer holds the strip's font; the title under the mouse has its own.
    fw::SelectGuard select(dc, key.hovered ? hoverFont_.Get() : nullptr);
    ::SetTextColor(dc, key.colour);
    const int width = client.right;
    const int top = (client.bottom - textHeight_) / 2;
    const int title = static_cast<int>(wide.size());
    const int separator = static_cast<int>(wideSeparator_.size());
    switch (FitFadeTitle(item.width, separatorWidth_, width)) {
      case FadeFit::WithSeparators: {
        // For a width of 300, a title of 200 and separators of 20, left is (300 - 200 - 40) / 2 =
        // 30: the title starts at 50, the second separator at 250, and titleRect_ runs from 30 to
        // 270, separators included.
        const int left = (width - item.width - 2 * separatorWidth_) / 2;
        ::TextOutW(dc, left, top, wideSeparator_.c_str(), separator);
        ::TextOutW(dc, left + separatorWidth_, top, wide.c_str(), title);
        ::TextOutW(dc, left + separatorWidth_ + item.width, top, wideSeparator_.c_str(), separator);
        titleRect_ = RECT{left, top, left + item.width + 2 * separatorWidth_, top + textHeight_};
        break;
      }
      case FadeFit::TitleOnly: {
        const int left = (width - item.width) / 2;
        ::TextOutW(dc, left, top, wide.c_str(), title);
        titleRect_ = RECT{left, top, left + item.width, top + textHeight_};
        break;
      }
      case FadeFit::Ellipsis: {
        // DrawTextW centres the text by itself and shortens it to fit, so the title rectangle
        // takes the full width.
        RECT r = client;
        ::DrawTextW(dc, wide.c_str(), title, &r,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        titleRect_ = RECT{0, top, width, top + textHeight_};
        break;
      }
    }
  }
  drawnFade_ = key;
  // Advanced after drawing, so drawnFade_ describes the picture just made and a redraw without a
  // tick uses up no fade step.
  if (advance) AdvanceFade(position_);
  return changed;
}

void TickerStrip::Present() {
  if (!buffer_) return;
  // The copy changes nothing in the DC, so its release need not reset it: under Wine that reset
  // selects the stock font again, a font lookup and X resource queries on every tick.
  fw::WindowDC dc(hwnd_, DCX_CACHE | DCX_NORESETATTRS);
  ::BitBlt(dc.Get(), 0, 0, buffer_->Width(), buffer_->Height(), buffer_->Dc(), 0, 0, SRCCOPY);
  presented_ = true;
}

// Shows a change at once instead of at the next tick, which matters while the timer is stopped
// under the mouse.
void TickerStrip::Redraw() {
  if (!buffer_) return;
  DrawFrame(buffer_->Dc(), false);
  Present();
}

// Finds the title under the pointer and pauses on it. The timer stays stopped as long as a title
// is hit and starts again once the pointer is between titles.
void TickerStrip::OnMouseMove(int x, int y) {
  position_.mode = mode;
  const int hit = HitTest(position_, items_, x, y, buffer_ ? buffer_->Height() : ClientRect().bottom);
  if (hit != hovered_) {
    hovered_ = hit;
    Redraw();
  }
  if (hit >= 0) {
    StopTimer();
    // A request for WM_MOUSELEAVE is good for one message, so it is made once per visit and again
    // after the pointer has left. If it fails, the next move tries again.
    if (!tracking_) {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
      tracking_ = ::TrackMouseEvent(&track) != FALSE;
    }
  } else if (!timerRunning_) {
    StartTimer();
  }
}

// Starts the timer even if no title was hovered, which merely begins a fresh interval.
void TickerStrip::OnMouseLeave() {
  tracking_ = false;
  StartTimer();
  if (hovered_ != -1) {
    hovered_ = -1;
    Redraw();
  }
}

void TickerStrip::OnClick() {
  // The list may have been replaced since the last mouse move, so the hovered index is checked
  // against its present size.
  if (hovered_ < 0 || static_cast<std::size_t>(hovered_) >= items_.Size()) return;
  NewsItem& item = items_[static_cast<std::size_t>(hovered_)];
  // Set even if the link is not opened. In the scrolling line the colour shows once the pointer
  // leaves the title, as hovering covers it until then.
  item.visited = true;
  // Links come from feeds: only web addresses go to the shell.
  if (text::IsWebAddress(item.link)) shell_.OpenWebAddress(nullptr, item.link, SW_SHOWNORMAL);
}

void TickerStrip::Forward(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (notifyWindow) ::SendMessageA(notifyWindow, message, wParam, lParam);
}

// Restart puts the line back to its start, so the old offset is saved first and then scaled from
// the old font height to the new one. Before the first layout there is no old height, and the line
// begins at the right edge.
void TickerStrip::OnResize() {
  const int oldHeight = fontHeight_;
  const int previous = position_.scrollOffset;
  Restart(false);
  if (oldHeight > 0) position_.scrollOffset = ScaleScrollOffset(previous, fontHeight_, oldHeight);
}

LRESULT TickerStrip::OnSubclassMessage(fw::Msg& m) {
  // Unhandled unless a case below takes it.
  m.handled = false;
  const UINT message = m.message;
  const WPARAM wParam = m.wParam;
  const LPARAM lParam = m.lParam;
  switch (message) {
    case WM_TIMER:
      // Ticks normally go to the callback; this case serves a WM_TIMER that reaches the window
      // procedure. Timers with another id are left to the control.
      if (wParam != kTimerId) return 0;
      Tick();
      m.handled = true;
      return 0;
    case WM_PAINT: {
      fw::PaintDC paint(hwnd_);
      // Repaints from the finished buffer without drawing a new frame, so uncovering the window
      // does not move the line.
      if (buffer_)
        ::BitBlt(paint.Get(), 0, 0, buffer_->Width(), buffer_->Height(), buffer_->Dc(), 0, 0, SRCCOPY);
      else
        FillBackground(paint.Get(), ClientRect());
      m.handled = true;
      return 0;
    }
    case WM_ERASEBKGND:
      FillBackground(reinterpret_cast<HDC>(wParam), ClientRect());
      m.handled = true;
      return 1;
    case WM_SIZE:
      OnResize();
      // Left unhandled so that the control sees its new size too, as with WM_DESTROY below.
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      m.handled = true;
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      m.handled = true;
      return 0;
    case WM_SETCURSOR:
      ::SetCursor(hovered_ >= 0 ? handCursor_ : arrowCursor_);
      m.handled = true;
      // TRUE stops further processing, which would otherwise set the cursor back.
      return TRUE;
    case WM_LBUTTONUP:
      OnClick();
      Forward(message, wParam, lParam);
      m.handled = true;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
      // With nobody to notify, these stay unhandled and go to the control; the button release
      // above is handled either way, because it opens the link.
      if (!notifyWindow) return 0;
      Forward(message, wParam, lParam);
      m.handled = true;
      return 0;
    case kStripSetNews:
      TakeNews(reinterpret_cast<NewsItemList*>(lParam));
      m.handled = true;
      return 0;
    case WM_DESTROY:
      // The window is still valid here, so its timer and queued news can be released before the
      // handle goes.
      StopTimer();
      DropPendingNews();
      Enlist(false);
      return 0;
  }
  return 0;
}

}  // namespace ticker
