// The slideshow of the screensaver: the picture list, the order and interval of the changes,
// and one change (decode, compose, place picture and clock).
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "screensaver/core/picture_list.h"
#include "screensaver/core/slideshow_rules.h"
#include "system/settings_store.h"

namespace screensaver {

class PictureWindow;

class Slideshow {
 public:
  // Carries out a placement on the windows' thread.
  using Place = std::function<void(const Placement&)>;

  explicit Slideshow(sys::SettingsStore& settings) : settings_(settings) {}

  // Random order ("bs_bg_img"), interval ("Bildertausch") and strip size ("cx").
  void ReadOptions();
  // Empties the list and fills it from the settings; files that do not exist are left out.
  void BuildPictureList();
  // One change, on the slideshow thread: the next entry is decoded and composed into `window`
  // (the caption when captions are on), then `place` shows it and moves the clock.
  void NextPicture(PictureWindow& window, int screenWidth, int screenHeight, const Place& place);

  const std::vector<PictureEntry>& Pictures() const { return pictures_; }
  int Count() const { return static_cast<int>(pictures_.size()); }
  bool RandomOrder() const { return randomOrder_; }
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool on) { showCaption_ = on; }
  int Interval() const { return interval_.load(); }
  // The change period; may be changed while the thread runs.
  void SetInterval(int ms) { interval_.store(ms); }
  int Bildertausch() const { return bildertausch_; }
  int StripSize() const { return strip_; }
  void SetStripSize(int strip) { strip_ = strip; }
  int TickerHeight() const { return ticker_; }
  void SetTickerHeight(int height) { ticker_ = height; }
  // Index of the entry the last change showed (-1: none); for watching the order.
  int LastShown() const { return lastShown_.load(); }
  int Changes() const { return changes_.load(); }

 private:
  sys::SettingsStore& settings_;
  std::vector<PictureEntry> pictures_;  // built before the thread starts, then only read
  PictureOrder order_{0, true};
  bool randomOrder_ = true;
  bool showCaption_ = false;
  int bildertausch_ = 2;
  std::atomic<int> interval_{15000};
  int strip_ = 192;
  int ticker_ = 0;
  std::atomic<int> lastShown_{-1};
  std::atomic<int> changes_{0};
};

}  // namespace screensaver
