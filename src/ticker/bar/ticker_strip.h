// The ticker strip: takes over a static control and shows the titles of a news list, either
// scrolling right to left as one line or one at a time fading in and out. The mouse over a
// title pauses it; a click opens the title's web address and marks it visited.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/shell_open.h"
#include "framework/subclass.h"
#include "ticker/core/news_item.h"
#include "ticker/core/strip_motion.h"
#include "system/settings_store.h"

namespace ticker {

// Colours and face shared by every strip of the process (section "TickerColor").
struct TickerStyle {
  int sys = 1;  // 1: system colours
  COLORREF bg = 0;
  COLORREF fg = 0;
  COLORREF hover = 0;    // "h": title under the mouse
  COLORREF visited = 0;  // "v": visited title
  std::string font = "Arial";
};

// A strip's own messages, so that other threads reach it through its window's thread.
constexpr UINT kStripSetNews = WM_APP + 0x3A1;  // lParam: NewsItemList* made with new; the strip deletes it

class TickerStrip : public fw::ControlSubclass {
 public:
  static constexpr UINT_PTR kTimerId = 123;
  // While the strip is not shown, its timer only looks this often whether it is again.
  static constexpr UINT kHiddenLookMs = 500;

  // A click on a headline opens its web link through `shell`.
  explicit TickerStrip(sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell());
  ~TickerStrip() override;

  // Takes over the control (which gets SS_NOTIFY so that it sees the mouse).
  bool Attach(HWND control);
  // Fonts, back buffer, start position at the right edge, timer, measuring.
  void Start();
  // Limits to 10 ... 150 ms, restarts the timer and stores "m_speed"; returns what was set.
  int SetSpeed(int ms);
  int Speed() const { return speed_; }
  // Copies of the items in their order (the four hint items when empty); returns their number.
  // From another thread the list is handed over through the strip's window (posted).
  int SetNews(const NewsItemList& items);
  // Appends a title (UTF-8) of more than 3 characters and measures again.
  void AddItem(const std::string& title, const std::string& link);
  // By hand: the next or previous title (fade mode) or half the width (scroll mode).
  void Step(bool forward);

  // Set directly by the owner: kFadeMode (1) fades, anything else scrolls.
  int mode = kFadeMode;
  // Receives copies of the mouse button and key messages; none by default.
  HWND notifyWindow = nullptr;
  // The strip's own list; the screensaver fills it before the first resize measures it.
  NewsItemList& Items() { return items_; }
  const NewsItemList& Items() const { return items_; }

  // Position state, for the owner's buttons and for tests.
  const StripPosition& Position() const { return position_; }
  int Hovered() const { return hovered_; }
  int FontHeight() const { return fontHeight_; }
  const std::string& FaceInUse() const { return faceInUse_; }
  RECT TitleRect() const { return titleRect_; }
  int SeparatorWidth() const { return separatorWidth_; }
  bool Paused() const { return !timerRunning_; }

  // Who opens a clicked link (only web addresses reach it). The shell by default.

  // The process-wide style.
  static TickerStyle& Style();
  static void LoadStyle(sys::SettingsStore& settings);
  static void SaveStyle(sys::SettingsStore& settings);
  static void ResetStyle(sys::SettingsStore& settings);

 protected:
  LRESULT OnSubclassMessage(fw::Msg& m) override;

 private:
  class BackBuffer;

  static void CALLBACK OnTimerTick(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  void Enlist(bool on);

  void Restart(bool keepOffset);
  void Measure();
  void StartTimer();
  void StopTimer();
  void Tick();
  void DrawFrame(HDC dc, bool advance);
  // Each returns whether the picture changed.
  bool DrawScroll(HDC dc, const RECT& client, bool advance, bool kept);
  void DrawItems(HDC dc, std::size_t count, int y, const RECT* column);
  void DrawRun(HDC dc, int x, int y, const std::wstring& text, const std::vector<int>& extents,
                const RECT* column) const;
  bool DrawFade(HDC dc, const RECT& client, bool advance, bool kept);
  void Present();
  void Redraw();
  void OnMouseMove(int x, int y);
  void OnMouseLeave();
  void OnClick();
  void Forward(UINT message, WPARAM wParam, LPARAM lParam) const;
  void OnResize();
  void DropPendingNews();
  void TakeNews(NewsItemList* items);

  sys::SettingsStore& settings_;
  std::string faceInUse_;
  StripPosition position_;
  RECT titleRect_{};
  int speed_ = kDefaultSpeed;
  int fontHeight_ = -1;
  int hovered_ = -1;
  int separatorWidth_ = 0;
  int textHeight_ = 0;  // of "Xj"
  bool timerRunning_ = false;
  bool waiting_ = false;  // not shown: the timer runs at kHiddenLookMs
  bool tracking_ = false;  // a mouse-leave notice is requested
  fw::Font font_;
  fw::Font hoverFont_;
  HCURSOR handCursor_ = nullptr;
  HCURSOR arrowCursor_ = nullptr;
  NewsItemList items_;
  // Each title (UTF-8 in its item) as the UTF-16 the wide text calls draw, made once per layout.
  std::vector<std::wstring> wide_;
  std::wstring wideSeparator_;
  // Where each UTF-16 unit of each title (and of the separator) ends, measured once per layout,
  // so that a column is drawn from the few characters that reach into it.
  std::vector<std::vector<int>> extents_;
  std::vector<int> separatorExtents_;
  std::unique_ptr<BackBuffer> buffer_;  // made per layout

  // What the back buffer shows, so that a tick redraws only what changed: in scroll mode the
  // picture moves one pixel and only the new column on the right is drawn; in fade mode an
  // unchanged title (most of its time on screen) is not drawn again.
  struct FadeKey {
    int current = -1;
    COLORREF colour = 0;
    bool hovered = false;
    bool operator==(const FadeKey& o) const {
      return current == o.current && colour == o.colour && hovered == o.hovered;
    }
  };
  bool drawnValid_ = false;
  bool presented_ = false;  // the window shows what the back buffer holds
  int drawnMode_ = 0;
  int drawnOffset_ = 0;
  FadeKey drawnFade_;
  COLORREF drawnColours_[4] = {};
  fw::Shell& shell_;
};

// Opens a web address with the shell's "open" verb, shown normally, owned by the desktop.
void OpenWebAddress(const std::string& address);

}  // namespace ticker
