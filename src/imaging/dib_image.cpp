#include "imaging/dib_image.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "imaging/core/premultiply.h"
#include "framework/handles.h"
#include "imaging/core/rotation.h"

namespace imaging {
namespace {

// Reads width x height pixels of any bitmap, top-down and converted to 32 bits. (A DIB
// section's own memory cannot be used: GDI reports a positive height for top-down ones too.)
bool ReadBitmap(HBITMAP bitmap, int width, int height, std::uint8_t* out) {
  fw::WindowDC screen(nullptr);
  if (!screen.Get()) return false;
  ::GdiFlush();
  BITMAPINFO info = fw::TopDownHeader32(width, height);
  return ::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(height), out, &info, DIB_RGB_COLORS) == height;
}

}  // namespace

DibImage::~DibImage() = default;

void DibImage::ReplaceSource(fw::Bitmap bitmap, std::uint8_t* bits) {
  source_ = std::move(bitmap);
  sourceBits_ = bits;
}

bool DibImage::CreateFromPixels(int width, int height, std::uint8_t* pixels, bool premultiply) {
  // The old picture stays until the new bitmap exists.
  void* bits = nullptr;
  fw::Bitmap bitmap(fw::CreateDib32(width, height, &bits));
  if (!bitmap || !bits) return false;
  if (pixels) {
    if (premultiply) PremultiplyPixels(pixels, width, height);
    std::memcpy(bits, pixels, PixelBufferSize(width, height));
  }
  ReplaceSource(std::move(bitmap), static_cast<std::uint8_t*>(bits));
  width_ = width;
  height_ = height;
  cachedAngle_ = -1;
  return true;
}

void DibImage::Adopt(fw::Bitmap bitmap, std::uint8_t* bits, int width, int height) {
  ReplaceSource(std::move(bitmap), bits);
  width_ = width;
  height_ = height;
  cachedAngle_ = -1;
}

bool DibImage::CopyFromBitmap(HBITMAP other, int width, int height) {
  // The size is kept only with the bitmap that has it, so that later masking never works on a
  // size the source bitmap does not have.
  if (!other || PixelBufferSize(width, height) == 0) return false;
  void* bits = nullptr;
  fw::Bitmap bitmap(fw::CreateDib32(width, height, &bits));
  if (!bitmap || !bits) return false;
  if (!ReadBitmap(other, width, height, static_cast<std::uint8_t*>(bits))) return false;
  ReplaceSource(std::move(bitmap), static_cast<std::uint8_t*>(bits));
  width_ = width;
  height_ = height;
  return true;
}

void DibImage::ApplyMask(const DibImage& mask) {
  if (!source_ || !sourceBits_ || !mask.source_ || &mask == this) return;
  int maskWidth = 0;
  int maskHeight = 0;
  {
    BITMAP info{};
    if (::GetObjectA(mask.source_.Get(), sizeof info, &info) != sizeof info) return;
    maskWidth = info.bmWidth;
    maskHeight = std::abs(info.bmHeight);
  }
  void* stretchedBits = nullptr;
  fw::Bitmap stretched(fw::CreateDib32(width_, height_, &stretchedBits));
  if (!stretched || !stretchedBits) return;
  {
    fw::MemoryDC target;
    fw::MemoryDC source;
    if (!target.Get() || !source.Get()) return;
    fw::SelectGuard selectTarget(target.Get(), stretched.Get());
    fw::SelectGuard selectSource(source.Get(), mask.source_.Get());
    if (!selectTarget.Previous() || !selectSource.Previous()) return;
    // The device context's default stretch mode, as for every other stretch of a picture.
    if (!::StretchBlt(target.Get(), 0, 0, width_, height_, source.Get(), 0, 0, maskWidth, maskHeight, SRCCOPY)) return;
  }
  ::GdiFlush();
  BlendWithMask(sourceBits_, static_cast<const std::uint8_t*>(stretchedBits), width_, height_);
}

void DibImage::SetAngle(int degrees, bool interpolate) {
  angle_ = degrees;
  interpolate_ = interpolate;
  radians_ = AngleToRadians(degrees);
}

bool DibImage::RenderRotated(bool force) {
  if (!force && cachedAngle_ == angle_) return true;
  if (!source_) return false;
  BITMAP info{};
  if (::GetObjectA(source_.Get(), sizeof info, &info) != sizeof info) return false;
  const int width = info.bmWidth;
  const int height = std::abs(info.bmHeight);
  // The source is a top-down section of ours (CreateFromPixels, CopyFromBitmap): its own
  // memory is read, with no copy of a possibly large picture.
  if (!sourceBits_ || PixelBufferSize(width, height) == 0) return false;
  Turned& next = rotated_[1 - shown_];
  if (!next.bitmap || next.width != width || next.height != height) {
    void* bits = nullptr;
    fw::Bitmap rotated(fw::CreateDib32(width, height, &bits));
    if (!rotated || !bits) return false;
    next.bitmap = std::move(rotated);
    next.bits = static_cast<std::uint8_t*>(bits);
    next.width = width;
    next.height = height;
  }
  ::GdiFlush();
  RotatePixels(sourceBits_, width, height, radians_, interpolate_, PixelFromColour(fillColour_), next.bits, tables_);
  shown_ = 1 - shown_;
  // Only a finished rendering counts as cached: a failed one must not make the next call
  // report success with a bitmap of another angle.
  cachedAngle_ = angle_;
  return true;
}

std::vector<std::uint8_t> DibImage::ReadPixels() const {
  std::vector<std::uint8_t> pixels;
  BITMAP info{};
  if (!source_ || ::GetObjectA(source_.Get(), sizeof info, &info) != sizeof info) return pixels;
  const int width = info.bmWidth;
  const int height = std::abs(info.bmHeight);
  const std::size_t bytes = PixelBufferSize(width, height);
  if (bytes == 0) return pixels;
  pixels.resize(bytes);
  if (!ReadBitmap(source_.Get(), width, height, pixels.data())) pixels.clear();
  return pixels;
}

void DibImage::Clear() {
  for (Turned& t : rotated_) t = Turned{};
  // Without a rotated bitmap nothing is cached; the next rendering must not claim one.
  cachedAngle_ = -1;
  ReplaceSource(fw::Bitmap(), nullptr);
}

}  // namespace imaging
