#include "screensaver/slideshow.h"

#include <algorithm>

#include "clock/core/clock_placement.h"
#include "framework/dpi.h"
#include "clock/core/clock_options.h"
#include "framework/win32.h"
#include "screensaver/core/screensaver_settings.h"
#include "screensaver/picture_window.h"
#include "system/settings_store.h"

namespace screensaver {

namespace {

bool PathExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> PlainFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace

void Slideshow::ReadOptions() {
  randomOrder_ = settings_.Get(kRandomOrderSetting) != 0;
  showCaption_ = settings_.Get(kCaptionsOnSetting) != 0;
  // A value the page's list does not hold counts as its nearest entry, as the page shows it.
  bildertausch_ = IntervalChoice(settings_.Get(kIntervalSetting));
  interval_.store(IntervalMs(bildertausch_));
  const int clockSide = clk::DefaultClockSize(fw::PointDpi(POINT{0, 0}));  // when none is stored
  strip_ = screensaver::StripSize(settings_.GetOr(clk::kWidthSetting, clockSide));
}

void Slideshow::BuildPictureList() {
  pictures_ = screensaver::BuildPictureList(settings_.Values(), PathExists, PlainFilesIn);
  order_ = PictureOrder(Count(), randomOrder_);
}

void Slideshow::NextPicture(PictureWindow& window, int screenWidth, int screenHeight, const Place& place) {
  // rand() of this thread: unseeded, so every run repeats the same choices.
  snow::CRuntimeRandom random;
  const Extent area = PictureArea(screenWidth, screenHeight, strip_, ticker_);
  // A picture that does not load (refused for its size by its header, or broken) is skipped:
  // the next one is shown instead. When none loads, the previous picture stays.
  int index = -1;
  PictureEntry entry;
  for (int tries = 0; tries < std::max(1, Count()); ++tries) {
    index = order_.Take(random);
    entry = index >= 0 ? pictures_[index] : PictureEntry{};
    if (window.LoadPicture(entry.path, 1.0, area.width, area.height)) break;
  }
  window.Compose(imaging::FitMode::Contain, showCaption_ ? &entry.caption : nullptr);
  lastShown_.store(index);
  const Placement placement = ChoosePlacement(random, screenWidth, screenHeight, strip_, ticker_);
  place(placement);
  changes_.fetch_add(1);
}

}  // namespace screensaver
