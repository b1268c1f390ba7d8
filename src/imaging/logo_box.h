// The banner control of the main window: shows one user-chosen picture, takes a picture dropped
// on it and follows the "Logo" setting (or a downloaded program logo).
#pragma once
#include <string>

#include "framework/subclass.h"
#include "imaging/dib_image.h"

namespace imaging {

class LogoBox : public fw::ControlSubclass {
 public:
  LogoBox() = default;

  // Takes over an existing control and lets it accept dropped files.
  bool Attach(HWND control);
  // Picks the path from the settings and shows that picture (see logo_box.cpp for the rule).
  void RefreshFromSettings();

  const std::string& Path() const { return path_; }
  const DibImage& Image() const { return image_; }

 protected:
  LRESULT OnSubclassMessage(fw::Msg& m) override;

 private:
  void Paint(HDC dc) const;
  void OnDropFiles(HDROP drop);

  DibImage image_;
  std::string path_;
};

}  // namespace imaging
