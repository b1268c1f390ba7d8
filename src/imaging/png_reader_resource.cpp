// PngReader::ReadResource: the Win32 part of the reader.
#include "framework/module.h"
#include "framework/win32.h"
#include "imaging/png_reader.h"

namespace imaging {

bool PngReader::ReadResource(std::uint16_t id, const char* type) {
  // The previous picture is dropped first, so a failed lookup leaves the reader empty instead of
  // holding old pixels.
  pixels_.reset();
  width_ = height_ = 0;
  const HMODULE module = fw::Module().Instance();
  HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!resource) return false;
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = ::LoadResource(module, resource);
  // LockResource gives a pointer into the loaded module, so there is nothing to unlock or free.
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data || size == 0) return false;
  return ReadMemory(data, size);
}

}  // namespace imaging
