// The clock page of the main window: shows the desktop clock, keeps it on top or click-through,
// picks its pictures, parts, transparencies, size and the drawn hands' colour and shadow. The
// page owns the desktop clock; creating the page starts it from the stored settings.
#pragma once
#include "clock/desktop_clock.h"
#include "framework/dialog.h"
#include "framework/hyperlink.h"

namespace clk {

class ClockPage : public fw::Dialog {
 public:
  ClockPage();
  ~ClockPage() override;

  // The page as a hidden child of `parent` (template 223).
  HWND Create(HWND parent);

  DesktopClock& Clock() { return clock_; }
  // Shows or hides the desktop clock as the page's "Desktopuhr zeigen" box does.
  void SetShown(bool on);
  bool Shown() const { return show_; }

 private:
  LRESULT OnInit(fw::Msg& m);
  void ApplyShowAndTop();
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

  DesktopClock clock_;
  fw::HyperLink link_;
  bool show_ = false;
  bool top_ = true;
  bool fix_ = false;
  bool initialising_ = false;  // filling the controls: their notifications change nothing
};

}  // namespace clk
