// Free GDI helpers shared by the drawing code: premultiplication over a bitmap's size, solid
// fills that keep a 32-bit DIB's alpha at 0 for black, a plain copy at the bitmap's own size and
// window regions built from a colour key. Rectangle fitting is portable: imaging/core/fit_rect.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/win32.h"
#include "imaging/core/colour_key.h"
#include "imaging/core/fit_rect.h"

namespace imaging {

// Rectangles per ExtCreateRegion call, so that no single call grows without bound.
constexpr std::size_t kRegionBatch = 2000;

// Premultiplies a width x height buffer, the size taken from `bitmap`.
void PremultiplyAlpha(HBITMAP bitmap, std::uint8_t* pixels);

// Fills `rect` with `colour` through the background colour and an opaque ExtTextOutA without
// text, then restores the previous background colour. Does nothing when the colour cannot be set.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// Copies the whole bitmap to (x, y) at its own size.
void BlitNative(HBITMAP bitmap, HDC dc, int x, int y);

// A region covering every pixel of `bitmap` that is not key-coloured (see ColourKey), or null
// when there is no bitmap or no memory device context. The caller owns the region.
HRGN RegionFromColourKey(HBITMAP bitmap, COLORREF key, COLORREF tolerance);

// One-pixel-high rectangles for the runs, made `batchSize` at a time and OR-ed together; an empty
// list gives an empty region. Null when GDI refuses.
HRGN RegionFromRuns(const std::vector<PixelRun>& runs, std::size_t batchSize = kRegionBatch);

inline RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace imaging
