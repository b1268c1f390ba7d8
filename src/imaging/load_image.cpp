#include "imaging/load_image.h"

#include "framework/handles.h"
#include "imaging/picture_file.h"
#include "imaging/png_reader.h"

namespace imaging {

bool LoadImageFile(const std::string& path, DibImage& target) {
  PngReader png;
  if (png.ReadFile(path)) return target.CreateFromPixels(png.Width(), png.Height(), png.Pixels(), true);

  PictureFile picture;
  if (!picture.Load(path)) return false;
  const SIZE size = picture.SizeInPixels();
  const std::size_t bytes = PixelBufferSize(size.cx, size.cy);
  if (bytes == 0 || static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) > PngReader::kMaxPixels)
    return false;
  void* bits = nullptr;
  fw::Bitmap canvas(fw::CreateDib32(size.cx, size.cy, &bits));  // zero-filled
  fw::MemoryDC memory(nullptr);
  if (!canvas || !memory.Get()) return false;
  {
    fw::SelectGuard select(memory.Get(), canvas.Get());
    const RECT all{0, 0, size.cx, size.cy};
    picture.Render(memory.Get(), all);
  }
  ::GdiFlush();
  // The canvas is a top-down section of ours: its pixels go straight into the target.
  return target.CreateFromPixels(size.cx, size.cy, static_cast<std::uint8_t*>(bits), false);
}

bool IsLoadableImage(const std::string& path) {
  PngReader png;
  if (png.ReadFile(path)) return true;
  PictureFile picture;
  return picture.Load(path);
}

bool FileExists(const std::string& path) {
  fw::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace imaging
