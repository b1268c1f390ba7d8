// One slideshow picture in a popup of its own: the picture at its natural size, an optional
// soft frame and a caption, fitted into a target area and shown with per-pixel alpha (or, on
// screens without layered windows, drawn over black).
//
// Threads: LoadFrame, LoadPicture and Compose may run on a worker (the slideshow thread); they
// work on the picture, the frame and a new composition that no other thread touches. The
// finished composition is handed over under a lock that only covers swapping it in and
// showing it, so a long decode never holds up the window's thread. Showing (Present*) and
// every window call happen on the window's thread.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/handles.h"
#include "imaging/core/fit_rect.h"

namespace screensaver {

class PictureWindow : public fw::Dialog {
 public:
  PictureWindow();
  ~PictureWindow() override;

  // Template 250, owned by `owner`.
  HWND Create(HWND owner);

  // How a bitmap that cannot be made is reported: a message box "dsds" on the window's thread
  // (a call on another thread only logs), or only a log line.
  enum class FailureNotice { MessageBox, Log };
  void SetFailureNotice(FailureNotice notice) { notice_ = notice; }

  // The PNG resource, premultiplied, as the frame mask; false when it cannot be read.
  bool LoadFrame(int resourceId);
  void ClearFrame();
  // Sets opacity (0.0-1.0) and target size (height 0: same as width), then decodes the file
  // (imaging/picture_loader.h: scaled for the target, upright, within the pixel budget). False
  // when it is not read; the previous picture then stays.
  bool LoadPicture(const std::string& path, double opacity, int targetWidth, int targetHeight = 0);
  // Forgets the picture: the next composition shows nothing (but the caption).
  void ClearPicture();
  // Compose, then show at the window's place (handed to the window's thread when called from
  // another one).
  void Render(imaging::FitMode mode, const std::string* caption);

  // The steps of Render. Compose builds the target-size picture and swaps it in.
  bool Compose(imaging::FitMode mode, const std::string* caption);
  // Window thread only: the last composition at the window's place, or moved to `position`
  // (screen coordinates) in the same step. False when there is none or it could not be drawn.
  bool Present();
  bool PresentAt(POINT position);

  bool Layered() const { return layered_; }
  bool HasPicture() const { return static_cast<bool>(picture_); }
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  bool HasFrame() const { return static_cast<bool>(frame_); }
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  double Opacity() const { return opacity_; }
  // A copy of the last composition's pixels (program format); empty when none was made.
  std::vector<std::uint8_t> ComposedPixels(int* width, int* height) const;

 private:
  struct Composition {
    fw::Bitmap bitmap;
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    BYTE alpha = 255;
  };

  bool Show(const POINT* position);
  void ReportBitmapFailure() const;
  void PaintBuffer(HDC dc) const;

  bool layered_ = false;
  fw::Bitmap clientBuffer_;  // non-layered mode: the composition over black; window thread only
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  fw::Bitmap picture_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool pictureOpaque_ = false;  // not a PNG: its alpha bytes mean nothing
  fw::Bitmap frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  double opacity_ = 1.0;
  FailureNotice notice_ = FailureNotice::MessageBox;

  mutable std::mutex shownLock_;
  std::unique_ptr<Composition> shown_;  // guarded by shownLock_
};

}  // namespace screensaver
