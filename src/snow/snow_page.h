// The snow page "&Schnee" of the main window: a child dialog (template 210) through which the
// user sets up the desktop snow. It owns the SnowField; creating the page starts the snow.
#pragma once
#include <string>

#include "framework/dialog.h"
#include "snow/snow_field.h"

namespace snow {

class SnowPage : public fw::Dialog {
 public:
  SnowPage();
  ~SnowPage() override;

  // Creates the page hidden as a child of `parent` and starts the snow.
  HWND Create(HWND parent);

  SnowField& Field() { return field_; }
  // Snow on ("An") or off ("Aus"), as from the tray: the run list shows it, the integer "run"
  // is stored (the list's text is not).
  void SetRunning(bool on);
  bool Running() const { return field_.RunValue() > 0; }

 private:
  // Also reached when the page is destroyed through Destroy(), which skips WM_DESTROY.
  void OnDestroyed() override { field_.Stop(); }
  void OnInit();
  void FillList(int id, const char* const* names, int count, const std::string& selected, int droppedWidth);
  std::string SelectedText(int id) const;
  int SelectedIndex(int id) const;
  void ShowNumber(int id, int value);
  int SliderPos(int id) const;

  SnowField field_;
  bool initialising_ = false;
};

}  // namespace snow
