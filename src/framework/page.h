// A settings page: a modeless dialog inside the main window (or inside another page) that fills
// its controls once its window exists and has no OK or Cancel of its own.
#pragma once
#include "framework/dialog.h"

namespace fw {

class Page : public Dialog {
 protected:
  Page();
  // Fills the controls (WM_INITDIALOG); the dialog manager then sets the focus.
  virtual void OnInitPage() = 0;

 private:
  // Enter and Escape inside a page reach it as IDOK and IDCANCEL: they must not destroy it.
  void OnCloseCommand(int) override {}
};

}  // namespace fw
