/*
 * Shows 32-bit premultiplied bitmaps as the content of layered windows. Both USER32 entry points
 * are resolved together on first use and kept in one table that the rest of the code reads, so a
 * missing UpdateLayeredWindow ends each presenting call early. A sprite must have received pixels
 * through SetPixels before Present or DrawAt has anything to show, whereas PresentFromDC takes a
 * memory DC the caller has already filled. Each route sets the layered style before it hands the
 * window to UpdateLayeredWindow.
 */
#include "imaging/layered.h"

#include <atomic>
#include <cstring>

#include "imaging/bitmap_tools.h"
#include "imaging/core/pixel_format.h"
#include "imaging/core/premultiply.h"
#include "imaging/core/window_alpha.h"

namespace imaging {
namespace {

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
using SetLayeredWindowAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Process-wide: looked up by name so that the program also starts where they are missing.
struct LayeredFunctions {
  UpdateLayeredWindowFn update = nullptr;
  SetLayeredWindowAttributesFn setAttributes = nullptr;
};

// The function-local static runs its initialiser once even if several threads arrive together. A
// name that is not found leaves its pointer null, and callers test for that before calling.
const LayeredFunctions& Functions() {
  static const LayeredFunctions functions = [] {
    LayeredFunctions f;
    if (HMODULE user32 = ::GetModuleHandleA("USER32.DLL")) {
      f.update = reinterpret_cast<UpdateLayeredWindowFn>(
          reinterpret_cast<void*>(::GetProcAddress(user32, "UpdateLayeredWindow")));
      f.setAttributes = reinterpret_cast<SetLayeredWindowAttributesFn>(
          reinterpret_cast<void*>(::GetProcAddress(user32, "SetLayeredWindowAttributes")));
    }
    return f;
  }();
  return functions;
}

// Process-wide offset of Present, never reset.
std::atomic<int> presentOffset{0};
constexpr int kPresentStep = 22;

// UpdateLayeredWindow fails on a window without this style. The other extended style bits are
// kept, and a window that is already layered is not written to again.
void MakeLayered(HWND window) {
  const LONG_PTR style = ::GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) ::SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
}

// AC_SRC_ALPHA multiplies each pixel's own alpha by the constant one: 128 in the pixel and 127
// here give about 64. It expects colours already premultiplied.
BLENDFUNCTION PerPixelBlend(BYTE alpha) { return BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA}; }

}  // namespace

bool LayeredAvailable() {
  if (!Functions().update) return false;
  fw::WindowDC screen(nullptr);
  return screen.Get() && ::GetDeviceCaps(screen.Get(), BITSPIXEL) >= 16;
}

LayeredSprite::LayeredSprite() { Functions(); }

bool LayeredSprite::SetPixels(int width, int height, const std::uint8_t* pixels) {
  if (!pixels || PixelBufferSize(width, height) == 0) return false;
  void* bits = nullptr;
  fw::Bitmap bitmap(fw::CreateDib32(width, height, &bits));
  if (!bitmap || !bits) return false;
  std::memcpy(bits, pixels, PixelBufferSize(width, height));
  // Premultiplying happens in the new bitmap, after the copy, which is why the caller's buffer can
  // stay const.
  PremultiplyPixels(static_cast<std::uint8_t*>(bits), width, height);
  bitmap_ = std::move(bitmap);
  return true;
}

void LayeredSprite::Present(HWND window, BYTE alpha) const {
  MakeLayered(window);
  fw::WindowDC windowDC(window);
  fw::MemoryDC memory(windowDC.Get());
  fw::SelectGuard select(memory.Get(), bitmap_.Get());
  BITMAP info{};
  if (bitmap_) ::GetObjectA(bitmap_.Get(), sizeof info, &info);
  // The atomic addition returns the new total, so two sprites presented at once get different
  // offsets. It advances even when there is no bitmap to show.
  const int n = presentOffset += kPresentStep;
  if (!Functions().update || !bitmap_) return;
  POINT destination{-n, -n};
  SIZE size{info.bmWidth, info.bmHeight};
  POINT source{0, 0};
  BLENDFUNCTION blend = PerPixelBlend(alpha);
  Functions().update(window, windowDC.Get(), &destination, &size, memory.Get(), &source, 0, &blend, ULW_ALPHA);
}

void LayeredSprite::DrawAt(HDC dc, int x, int y) const {
  if (bitmap_) BlitNative(bitmap_.Get(), dc, x, y);
}

bool PresentFromDC(HWND window, HDC memoryDC, POINT position, SIZE size, BYTE alpha) {
  if (!Functions().update) return false;
  MakeLayered(window);
  fw::WindowDC screen(nullptr);
  POINT source{0, 0};
  BLENDFUNCTION blend = PerPixelBlend(alpha);
  return Functions().update(window, screen.Get(), &position, &size, memoryDC, &source, 0, &blend, ULW_ALPHA) != FALSE;
}

void SetWindowAlphaPercent(HWND window, int percent, COLORREF key) {
  const LayeredFunctions& f = Functions();
  if (!f.update) return;
  // The percentage is raised to at least 10 and the result capped at 255, so it fits a BYTE; 50
  // gives 127.
  const BYTE alpha = static_cast<BYTE>(AlphaFromPercent(percent));
  MakeLayered(window);
  if (f.setAttributes) f.setAttributes(window, key, alpha, LWA_COLORKEY | LWA_ALPHA);
  BLENDFUNCTION blend = PerPixelBlend(alpha);
  f.update(window, nullptr, nullptr, nullptr, nullptr, nullptr, key, &blend, ULW_COLORKEY | ULW_ALPHA);
}

}  // namespace imaging
