// The clock page of the main window: shows the desktop clock, keeps it on top or click-through,
// picks its pictures, parts, transparencies, size and the drawn hands' colour and shadow. The
// desktop clock belongs to the running desktop (ClockRuntime), started before the page.
#pragma once
#include "clock/clock_runtime.h"
#include "clock/desktop_clock.h"
#include "framework/page.h"
#include "framework/hyperlink.h"

namespace clk {

class ClockPage : public fw::Page, private ClockRuntimeObserver {
 public:
  ClockPage(ClockRuntime& runtime, sys::SettingsStore& settings);
  ~ClockPage() override;

  // The page as a hidden child of `parent` (template 223).
  HWND Create(HWND parent);

  DesktopClock& Clock() { return clock_; }

 private:
  void OnInitPage() override;
  void OnDestroyed() override { LetGoOfClock(); }
  void LetGoOfClock();
  // The box follows a switch made from outside (the tray).
  void OnClockShownChanged(bool shown) override;
  void UpdateLabels();
  void ChoosePicture(int role);
  void RemovePicture(int role);
  void ShowRemoveMenu();
  void ShowHandsMenu();
  void OnSliderReleased(int id, int position);
  void OnDropFiles(HDROP drop);
  void RefreshRole(int role);
  bool Checked(int id) const { return ::IsDlgButtonChecked(Hwnd(), id) == BST_CHECKED; }
  void Check(int id, bool on) const { ::CheckDlgButton(Hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); }
  int SliderPosition(int id) const { return static_cast<int>(::SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }
  void SetSliderPosition(int id, int position) const {
    ::SendMessageA(Item(id), TBM_SETPOS, TRUE, position);
  }

  sys::SettingsStore& settings_;
  ClockRuntime& runtime_;
  DesktopClock& clock_;
  fw::HyperLink link_;
  bool initialising_ = false;  // filling the controls: their notifications change nothing
};

}  // namespace clk
