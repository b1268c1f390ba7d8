// DibImage: one picture in the program's pixel format (imaging/core/pixel_format.h), held in a
// 32-bit DIB section so that it can be selected into a memory DC and drawn with AlphaBlend,
// StretchBlt or UpdateLayeredWindow, plus its last rotation (the clock hands are rotated images).
#pragma once
#include <cstdint>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "imaging/bitmap_tools.h"
#include "imaging/core/fit_rect.h"
#include "imaging/core/pixel_format.h"
#include "imaging/core/rotation.h"

namespace imaging {

class DibImage {
 public:
  DibImage() = default;
  virtual ~DibImage();
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;

  // Replaces the source bitmap by a new width x height DIB section holding `pixels` (the
  // caller's buffer, premultiplied in place first when asked; null leaves the bitmap zeroed).
  // Forces the next rendering. False only when the DIB section cannot be made: the image then
  // keeps its previous picture.
  bool CreateFromPixels(int width, int height, std::uint8_t* pixels, bool premultiply);
  // Takes a width x height 32-bit top-down DIB section (and its memory) as the source bitmap,
  // without copying. Forces the next rendering.
  void Adopt(fw::Bitmap bitmap, std::uint8_t* bits, int width, int height);
  // Replaces the source bitmap by a width x height copy of `other`'s pixels. On failure the old
  // bitmap and size stay. The rotation cache is not touched.
  bool CopyFromBitmap(HBITMAP other, int width, int height);
  // Takes this image's shape from `mask`, stretched to this image's size. The rotation cache is
  // not touched.
  void ApplyMask(const DibImage& mask);
  // Stores the angle (whole degrees, clockwise) and the filter as passed; the cache compares the
  // angle as passed, so 0 and 360 are different requests.
  void SetAngle(int degrees, bool interpolate);
  // Makes the rotated bitmap for the current angle; without `force` nothing happens when it
  // already shows that angle. False when the source is missing or unreadable (the previous
  // rotated bitmap then stays). Each rendering gives another bitmap than the one before.
  bool RenderRotated(bool force);
  // A top-down copy of the source pixels; empty on failure.
  std::vector<std::uint8_t> ReadPixels() const;
  // Deletes both bitmaps.
  void Clear();

  HBITMAP Source() const { return source_.Get(); }
  HBITMAP Rotated() const { return rotated_[shown_].bitmap.Get(); }
  bool IsEmpty() const { return !source_; }
  int CachedAngle() const { return cachedAngle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Angle() const { return angle_; }
  COLORREF FillColour() const { return fillColour_; }
  bool Interpolate() const { return interpolate_; }
  double Radians() const { return radians_; }

 private:
  void ReplaceSource(fw::Bitmap bitmap, std::uint8_t* bits);

  fw::Bitmap source_;
  // Two rotated bitmaps taken in turn, so that a hand turned every second needs no new bitmap
  // and a rendering still never draws into the bitmap it replaces.
  struct Turned {
    fw::Bitmap bitmap;
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
  };
  Turned rotated_[2];
  int shown_ = 0;
  RotationTables tables_;
  int cachedAngle_ = -1;
  int width_ = 0;
  int height_ = 0;
  int angle_ = 0;
  COLORREF fillColour_ = 0;
  bool interpolate_ = false;
  double radians_ = 0.0;
  std::uint8_t* sourceBits_ = nullptr;  // memory of source_, a top-down DIB section
};

}  // namespace imaging
