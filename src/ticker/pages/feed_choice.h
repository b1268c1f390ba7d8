// "Newsquelle wählen": which of the feeds a site's page offers is added as an own source.
#pragma once
#include <vector>

#include "framework/dialog.h"
#include "ticker/core/feed_discovery.h"

namespace ticker {

class FeedChoice : public fw::Dialog {
 public:
  explicit FeedChoice(std::vector<FeedLink> links);
  // The index of the chosen feed, or -1 when the user cancelled.
  int Ask(HWND owner);
  // Modeless, for tests: the window with its list filled.
  HWND Create(HWND owner);
  int Chosen() const { return chosen_; }

 private:
  void OnInit();
  int Selected() const;

  std::vector<FeedLink> links_;
  int chosen_ = -1;
};

}  // namespace ticker
