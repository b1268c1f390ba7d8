// One flake: a small click-through window that shows a sprite and moves over the desktop (or
// over the screensaver window). The motion itself is portable (core/flake_motion.h); this
// class owns the window and the picture; the layered bitmap lives only while it is presented
// (the window keeps its own copy of the pixels).
#pragma once
#include <memory>
#include <string>

#include "framework/dialog.h"
#include "snow/core/flake_motion.h"
#include "snow/picture_files.h"

namespace imaging {
class PngReader;
}  // namespace imaging

namespace snow {

class Flake : public fw::Dialog {
 public:
  Flake();
  ~Flake() override;

  // A new random start and speeds in the area (virtual screen or the bounds window's client
  // area); touches neither the window nor the sprite.
  void Init(int mode);
  // Places the area anew from the virtual screen's corner (or the bounds window's client
  // corner), as Init does, and keeps the motion: for a display change.
  void UpdateOrigin();
  // One tick; moves the window (SetWindowPos) only when the integer position changed.
  void Step(double factor);
  // The same, handing the move to `mover` instead (an owner that moves windows elsewhere).
  void Step(double factor, WindowMover& mover);
  // On: creates the window when there is none, then shows it without activating it.
  void SetVisible(bool on);
  // Creates the window when there is none and lets the flake move, still hidden: its picture
  // can go on before the first show.
  void Ready();
  // Init with the current mode; creates the hidden window once.
  void EnsureWindow();

  // Built-in PNG resource; id 0 or 1 leaves layered mode. Same id again: nothing happens.
  void SetSpriteResource(int id, float alpha);
  // A PNG file, decoded again on every call through `files`.
  // False when the file did not decode (the previous picture stays).
  bool SetSpriteFile(const std::string& path, float alpha, PictureFiles& files = RealPictureFiles());
  // A picture decoded once elsewhere and shared, read-only, by many flakes (a user's file).
  // False for an empty picture (the previous picture stays).
  bool SetSpriteImage(std::shared_ptr<const imaging::PngReader> image, float alpha);
  const imaging::PngReader* Image() const { return image_.get(); }
  // The white-keyed region shape of bitmap 216, for screens without layered windows.
  void ApplyRegionSprite();

  bool IsActive() const { return motion_.active; }
  bool Layered() const { return layered_; }
  bool Simple() const { return simple_; }
  // Set by the owner before the window is made when layered windows are not usable.
  void SetSimple(bool on) { simple_ = on; }
  HWND BoundsWindow() const { return boundsWindow_; }
  void SetBoundsWindow(HWND window) { boundsWindow_ = window; }
  bool StopAtEnd() const { return motion_.stopAtEnd; }
  void SetStopAtEnd(bool on) { motion_.stopAtEnd = on; }
  bool Finished() const { return motion_.finished; }
  void SetFinished(bool on) { motion_.finished = on; }
  int Mode() const { return motion_.mode; }
  int SpriteId() const { return spriteId_; }
  int SpriteWidth() const { return spriteWidth_; }
  int HalfWidth() const { return motion_.halfWidth; }
  int HalfHeight() const { return motion_.halfHeight; }
  float Alpha() const { return alpha_; }
  const FlakeMotion& Motion() const { return motion_; }
  // For the owner's tick, which lands flakes and starts them anew from where snow fell.
  FlakeMotion& MotionToChange() { return motion_; }

 private:
  void OnInitDialog();
  // Sizes and hands the decoded picture in image_ to the layered window.
  void PresentImage(float alpha);

  bool layered_ = false;
  bool simple_ = false;
  FlakeMotion motion_;  // mode, wave flags, half sizes, active, positions, speeds
  float alpha_ = 1.0f;
  std::shared_ptr<const imaging::PngReader> image_;
  int spriteId_ = -1;
  HWND boundsWindow_ = nullptr;
  int spriteWidth_ = 2;
};

}  // namespace snow
