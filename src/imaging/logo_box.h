// The banner control of the main window: shows one user-chosen picture, takes a picture dropped
// on it and follows the "Logo" setting (or a downloaded program logo).
#pragma once
#include <string>

#include "framework/core/drawn_size.h"
#include "framework/handles.h"
#include "framework/subclass.h"
#include "system/settings_store.h"
#include "imaging/dib_image.h"

namespace imaging {

class LogoBox : public fw::ControlSubclass {
 public:
  explicit LogoBox(sys::SettingsStore& settings) : settings_(settings) {}
  ~LogoBox() override { HandBackTemplateBitmap(); }

  // Takes over an existing control and lets it accept dropped files.
  bool Attach(HWND control);
  // Picks the path from the settings and shows that picture (see logo_box.cpp for the rule).
  void RefreshFromSettings();
  // The control's own bitmap, shown while no user picture is: of the bitmap resources drawn at
  // the widths in `drawn`, the one nearest to the control's width (which follows the DPI), picked
  // again whenever the control is resized. `drawn` must outlive the box.
  void ShowDrawnPicture(const fw::DrawnSize* drawn, std::size_t count);
  template <std::size_t N>
  void ShowDrawnPicture(const fw::DrawnSize (&drawn)[N]) {
    ShowDrawnPicture(drawn, N);
  }

  const std::string& Path() const { return path_; }
  const DibImage& Image() const { return image_; }

 protected:
  LRESULT OnSubclassMessage(fw::Msg& m) override;

 private:
  sys::SettingsStore& settings_;
  bool LoadLogo(const std::string& path);
  void Paint(HDC dc) const;
  void OnDropFiles(HDROP drop);
  void HandBackTemplateBitmap();
  void PickDrawnPicture();

  DibImage image_;
  std::string path_;
  const fw::DrawnSize* drawnSizes_ = nullptr;
  std::size_t drawnCount_ = 0;
  int drawnResource_ = 0;             // the resource `drawn_` was loaded from
  fw::Bitmap drawn_;                  // the bitmap the control shows, once it is not the template's
  HBITMAP templateBitmap_ = nullptr;  // the one the control made itself, handed back at the end
};

}  // namespace imaging
