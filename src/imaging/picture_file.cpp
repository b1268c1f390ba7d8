#include "imaging/picture_file.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>

#include "framework/handles.h"

namespace imaging {
namespace {

// Read whole on the UI thread before decoding: larger files are no picture to show.
constexpr LONGLONG kMaxFileBytes = 64LL << 20;

// A movable global block holding the whole file, or null.
HGLOBAL ReadWholeFile(const std::string& path) {
  fw::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes) return nullptr;
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return nullptr;
  void* data = ::GlobalLock(block);
  DWORD read = 0;
  const bool ok = data && ::ReadFile(file.Get(), data, bytes, &read, nullptr) && read == bytes;
  if (data) ::GlobalUnlock(block);
  if (!ok) {
    ::GlobalFree(block);
    return nullptr;
  }
  return block;
}

bool IsPng(HGLOBAL block) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (::GlobalSize(block) < sizeof kSignature) return false;
  const void* data = ::GlobalLock(block);
  const bool png = data && std::memcmp(data, kSignature, sizeof kSignature) == 0;
  ::GlobalUnlock(block);
  return png;
}

}  // namespace

PictureFile::~PictureFile() { Release(); }

void PictureFile::Release() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
}

bool PictureFile::Load(const std::string& path) {
  Release();
  if (path.empty()) return false;
  HGLOBAL block = ReadWholeFile(path);
  if (!block) return false;
  const LONG size = static_cast<LONG>(::GlobalSize(block));
  if (IsPng(block)) {
    // PNG is PngReader's, with its size limits; Wine's decoder would take any size.
    ::GlobalFree(block);
    return false;
  }
  IStream* stream = nullptr;
  // The stream owns the block from here and frees it when released.
  if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
    ::GlobalFree(block);
    return false;
  }
  void* picture = nullptr;
  const HRESULT result = ::OleLoadPicture(stream, size, FALSE, IID_IPicture, &picture);
  stream->Release();
  if (FAILED(result) || !picture) return false;
  picture_ = static_cast<IPicture*>(picture);
  return true;
}

SIZE PictureFile::SizeInPixels() const {
  SIZE pixels{0, 0};
  if (!picture_) return pixels;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  fw::WindowDC screen(nullptr);
  pixels.cx = HimetricToPixels(width, ::GetDeviceCaps(screen.Get(), LOGPIXELSX));
  pixels.cy = HimetricToPixels(height, ::GetDeviceCaps(screen.Get(), LOGPIXELSY));
  return pixels;
}

void PictureFile::Render(HDC dc, const RECT& rect) const {
  if (!picture_) return;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  // HIMETRIC runs bottom-up: start at the bottom edge and go up.
  picture_->Render(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, height, width, -height,
                   nullptr);
}

}  // namespace imaging
