// The snow page "&Schnee" of the main window: a child dialog (template 210) through which the
// user sets up the desktop snow. The SnowField belongs to the running desktop and is started
// before the page; the page shows its values and hands the user's changes to it.
#pragma once
#include <string>

#include "framework/page.h"
#include "snow/snow_field.h"

namespace snow {

class SnowPage : public fw::Page, private SnowFieldObserver {
 public:
  explicit SnowPage(SnowField& field);
  ~SnowPage() override;

  // Creates the page hidden as a child of `parent`.
  HWND Create(HWND parent);

  SnowField& Field() { return field_; }

 private:
  // Also reached when the page is destroyed through Destroy(), which skips WM_DESTROY.
  void OnDestroyed() override { LetGoOfField(); }
  void LetGoOfField();
  // The run list shows a switch made from outside; selecting by message does not notify.
  void OnSnowRunningChanged(bool on) override;
  void OnInitPage() override;
  void FillList(int id, const char* const* names, int count, const std::string& selected, int droppedWidth);
  std::string SelectedText(int id) const;
  int SelectedIndex(int id) const;
  void ShowNumber(int id, int value);
  int SliderPos(int id) const;

  SnowField& field_;
  bool initialising_ = false;
};

}  // namespace snow
