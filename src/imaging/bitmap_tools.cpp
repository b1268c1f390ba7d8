/*
 * Measures, fills and copies GDI bitmaps and builds window regions from their pixels. For a region
 * the bitmap is first copied into a 32-bit section, its opaque pixels are gathered into horizontal
 * runs, and the runs are turned into rectangles and merged batch by batch. Handles sit in owning
 * wrappers until a result is released to the caller, so early returns need no cleanup.
 */
#include "imaging/bitmap_tools.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "framework/handles.h"
#include "imaging/core/pixel_format.h"
#include "imaging/core/premultiply.h"

namespace imaging {
namespace {

// Fails for null, for a handle that is no bitmap and for an empty size. The height is taken
// without its sign, so callers can use it as a row count.
bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  if (!bitmap || ::GetObjectA(bitmap, sizeof info, &info) != sizeof info) return false;
  *width = info.bmWidth;
  *height = std::abs(info.bmHeight);
  return *width > 0 && *height > 0;
}

// Adds one batch of rectangles to `result`.
bool AddBatch(HRGN result, const RECT* rects, std::size_t count) {
  std::vector<std::uint8_t> data;
  // RGNDATA is a 32-byte header followed by 16-byte rectangles: two of them need 64 bytes.
  const std::size_t bytes = sizeof(RGNDATAHEADER) + count * sizeof(RECT);
  data.resize(bytes);
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(count);
  header->nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
  // Needs at least one rectangle; the caller's loop does not produce an empty batch.
  RECT bound = rects[0];
  for (std::size_t i = 1; i < count; ++i) {
    bound.left = std::min(bound.left, rects[i].left);
    bound.top = std::min(bound.top, rects[i].top);
    bound.right = std::max(bound.right, rects[i].right);
    bound.bottom = std::max(bound.bottom, rects[i].bottom);
  }
  header->rcBound = bound;
  std::copy(rects, rects + count, reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER)));
  fw::Region batch(::ExtCreateRegion(nullptr, static_cast<DWORD>(bytes), reinterpret_cast<RGNDATA*>(data.data())));
  if (!batch) return false;
  // Merges into the region passed in. An empty result is a success too; only ERROR counts as
  // failure.
  return ::CombineRgn(result, result, batch.Get(), RGN_OR) != ERROR;
}

}  // namespace

// The bitmap supplies only the size; the work is done through `pixels`, which must cover that many
// 32-bit pixels.
void PremultiplyAlpha(HBITMAP bitmap, std::uint8_t* pixels) {
  int width = 0;
  int height = 0;
  if (!pixels || !BitmapSize(bitmap, &width, &height)) return;
  PremultiplyPixels(pixels, width, height);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  // ExtTextOut with ETO_OPAQUE and no text paints the rectangle in the background colour, so no
  // brush is needed; the previous colour is put back afterwards.
  const COLORREF previous = ::SetBkColor(dc, colour);
  if (previous == CLR_INVALID) return;
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, previous);
}

void BlitNative(HBITMAP bitmap, HDC dc, int x, int y) {
  int width = 0;
  int height = 0;
  if (!dc || !BitmapSize(bitmap, &width, &height)) return;
  fw::MemoryDC source(dc);
  if (!source.Get()) return;
  // Declared after the memory DC, so it is destroyed before it.
  fw::SelectGuard select(source.Get(), bitmap);
  ::StretchBlt(dc, x, y, width, height, source.Get(), 0, 0, width, height, SRCCOPY);
}

// The caller owns the returned region. No runs give an empty region, while nullptr means failure.
HRGN RegionFromRuns(const std::vector<PixelRun>& runs, std::size_t batchSize) {
  // A step of zero would keep the loop below from advancing.
  if (batchSize == 0) batchSize = kRegionBatch;
  fw::Region result(::CreateRectRgn(0, 0, 0, 0));
  if (!result) return nullptr;
  std::vector<RECT> batch;
  batch.reserve(std::min(batchSize, runs.size()));
  // Five runs with a batch size of 2 are handled as 0-1, 2-3 and 4.
  for (std::size_t start = 0; start < runs.size(); start += batchSize) {
    const std::size_t end = std::min(runs.size(), start + batchSize);
    batch.clear();
    // A run is one pixel high and its right edge is exclusive: row 3 from 10 to 20 becomes {10, 3,
    // 20, 4}.
    for (std::size_t i = start; i < end; ++i)
      batch.push_back(RECT{runs[i].left, runs[i].row, runs[i].right, runs[i].row + 1});
    if (!AddBatch(result.Get(), batch.data(), batch.size())) return nullptr;
  }
  return result.Release();
}

// Pixels that match the key within the tolerance are left out of the region.
HRGN RegionFromColourKey(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
  int width = 0;
  int height = 0;
  if (!BitmapSize(bitmap, &width, &height)) return nullptr;
  fw::MemoryDC dc;
  if (!dc.Get()) return nullptr;
  // The copy is a 32-bit DIB section of the same size, whatever the bitmap's own format.
  void* bits = nullptr;
  fw::Bitmap copy(fw::CreateDib32(width, height, &bits, dc.Get()));
  if (!copy || !bits) return nullptr;
  {
    // The inner scope ends both selections before the copied pixels are examined.
    fw::MemoryDC sourceDc;
    if (!sourceDc.Get()) return nullptr;
    fw::SelectGuard selectCopy(dc.Get(), copy.Get());
    fw::SelectGuard selectSource(sourceDc.Get(), bitmap);
    if (!selectSource.Previous()) {
      // The bitmap is held by another device context: read it through GetDIBits instead.
      BITMAPINFO info = fw::TopDownHeader32(width, height);
      ::GdiFlush();
      // The return value is the number of rows read, so anything but the full height is a failure.
      if (::GetDIBits(dc.Get(), bitmap, 0, height, bits, &info, DIB_RGB_COLORS) != height) return nullptr;
    } else if (!::BitBlt(dc.Get(), 0, 0, width, height, sourceDc.Get(), 0, 0, SRCCOPY)) {
      return nullptr;
    }
  }
  ::GdiFlush();
  // GDI may batch drawing calls; the flush comes first because the bits are read directly here.
  const std::vector<PixelRun> runs =
      FindOpaqueRuns(static_cast<const std::uint8_t*>(bits), width, height, ColourKey(key, tolerance));
  return RegionFromRuns(runs);
}

}  // namespace imaging
