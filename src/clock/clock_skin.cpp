// The clock's skin: which pictures it shows, loading them, and composing a frame. The four slow
// layers are composed once a minute into the layer cache; each second only the cache, the
// second hand and the presentation are done.
#include <cstring>

#include "system/settings_store.h"
#include "clock/core/clock_placement.h"
#include "clock/core/frame_schedule.h"
#include "clock/desktop_clock.h"
#include "clock/screen_limits.h"
#include "imaging/load_image.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "res/clock_ids.h"
#include "system/core/system_settings.h"

namespace clk {

namespace {

// The option of the last drawn tick, one value for every clock of the process.
bool g_drawnSecondOption = true;

constexpr COLORREF kNonLayeredHandColour = 0xC0C0C0;

}  // namespace

// stored_ keeps what the settings say, effective_ what is shown once flagged downloads are
// applied. No picture is loaded here; the signature of effective_ lets ReloadIfChanged tell
// whether that is needed.
void DesktopClock::ReadSkinSettings() {
  DownloadedPicture downloads[kRoleCount];
  for (int r = 0; r < kRoleCount; ++r) {
    stored_.path[r] = settings_.Get(InSection(PicturePathSetting(r), section_));
    stored_.use[r] = settings_.GetOr(InSection(PictureUseSetting(r), section_), stored_.use[r]);
    downloads[r].flagged = settings_.Get(sys::kDownloadFlags, DownloadFlagKey(r)) != 0;
    if (downloads[r].flagged) downloads[r].path = settings_.Get(sys::kDownloadPaths, RoleName(r));
  }
  effective_ = ApplyDownloads(stored_, downloads, imaging::FileExists);
  signature_ = SkinSignature(effective_);
}

void DesktopClock::LoadSkin() {
  ReadSkinSettings();
  // Unused roles are skipped by the loading loop, so without this they would keep their former
  // picture.
  for (imaging::DibImage& image : images_) image.Clear();
  // No clock is larger than the shorter side of the largest screen; twice that leaves room for
  // the background's centre square of a wide photo. A camera's photo thus loads at a quarter
  // or an eighth, not whole (it is rotated at its own size every minute).
  const int side = 2 * LargestScreenSide();
  for (int r = 0; r < kRoleCount; ++r)
    if (effective_.use[r]) imaging::LoadImageFile(effective_.path[r], images_[r], side, side);

  imaging::PngReader reader;
  if (reader.ReadResource(IDR_CLOCK_MASK, "PNG") && reader.Pixels())
    mask_.CreateFromPixels(reader.Width(), reader.Height(), reader.Pixels(), true);

  imaging::DibImage& background = images_[kBackground];
  if (!background.IsEmpty()) {
    const int w = background.Width();
    const int h = background.Height();
    const imaging::Rect at = BackgroundSquare(w, h);
    void* bits = nullptr;
    // The result is as high as the picture is wide: 400 by 300 gives a 400 by 400 bitmap, with the
    // whole picture stretched into the rectangle from BackgroundSquare and anything beyond the
    // edges cut off.
    fw::Bitmap square(fw::CreateDib32(w, w, &bits));
    if (square) {
      {
        // The inner block lets go of both selections before CopyFromBitmap, as a bitmap can be
        // selected into only one device context at a time.
        fw::MemoryDC target(nullptr);
        fw::MemoryDC source(nullptr);
        fw::SelectGuard selectTarget(target.Get(), square.Get());
        fw::SelectGuard selectSource(source.Get(), background.Source());
        ::StretchBlt(target.Get(), at.left, at.top, at.right - at.left, at.bottom - at.top, source.Get(), 0, 0, w, h,
                     SRCCOPY);
      }
      background.CopyFromBitmap(square.Get(), w, w);
      if (!mask_.IsEmpty()) background.ApplyMask(mask_);
    }
  }

  cachedHour_ = cachedMinute_ = lastSecond_ = -1;
  RebuildBuffers();
  Tick(true);
}

void DesktopClock::ReloadIfChanged() {
  if (section_.empty()) return;
  // ReadSkinSettings overwrites signature_, hence the copy.
  const std::string before = signature_;
  ReadSkinSettings();
  if (signature_ != before) Reload();
}

// Sizes the frame and the layer cache to the client area. A new cache holds no layers yet, so
// callers set the cached time to -1, which no real time equals, and force a tick afterwards.
void DesktopClock::RebuildBuffers() {
  if (!Hwnd()) return;
  const RECT client = ClientRect();
  bufferWidth_ = client.right - client.left;
  bufferHeight_ = client.bottom - client.top;
  void* bits = nullptr;
  output_.Reset(fw::CreateDib32(bufferWidth_, bufferHeight_, &bits));
  // The old pointer dies with the bitmap that Reset frees; it stays null when no cache is made,
  // and RecomposeLayers checks it.
  cacheBits_ = nullptr;
  // Without pictures to compose the cache would stay transparent: neither it nor its blend in
  // every frame is needed.
  layerCache_.Reset(ComposesLayers() ? fw::CreateDib32(bufferWidth_, bufferHeight_, &cacheBits_) : nullptr);
  if (!layered_) ::SetWindowRgn(Hwnd(), ::CreateEllipticRgn(0, 0, bufferWidth_, bufferHeight_), TRUE);
}

void DesktopClock::SetShowSek(bool on) {
  options_.showSek = on;
  face_.SetShowSecondHand(options_.showSek && !Loaded(kSecondHand));
  ResetCaches();
}

// The buffers have to be rebuilt before the tick that draws into them; the drawn face's own window
// is repainted only in layered mode, where it serves as an overlay.
void DesktopClock::ResetCaches() {
  cachedHour_ = cachedMinute_ = lastSecond_ = -1;
  face_.ForgetSeenTime();
  RebuildBuffers();
  if (layered_ && face_.Hwnd())
    ::RedrawWindow(face_.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Tick(true);
}

void DesktopClock::DrawRotated(HDC dc, imaging::DibImage& image, int angle, int alpha) {
  if (image.IsEmpty()) return;
  image.SetAngle(angle, true);
  if (!image.RenderRotated(false) || !image.Rotated()) return;
  fw::SelectGuard select(sourceDc_.Get(), image.Rotated());
  // The constant alpha is multiplied with each pixel's own: 255 leaves the picture as it is, 128
  // shows it at about half strength. The blend also scales, so a picture 600 wide fits a buffer
  // 192 wide.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  ::AlphaBlend(dc, 0, 0, bufferWidth_, bufferHeight_, sourceDc_.Get(), 0, 0, image.Width(), image.Height(), blend);
}

// The second hand is left out because it is drawn into each frame, not the cache. RebuildBuffers
// relies on this answer, so a change of these flags needs new buffers.
bool DesktopClock::ComposesLayers() const {
  return effective_.use[kBackground] || (effective_.use[kDial] && options_.showZb) || effective_.use[kHourHand] ||
         effective_.use[kMinuteHand];
}

void DesktopClock::RecomposeLayers(int hour, int minute) {
  // Noted even without a cache, or each frame would come back here.
  cachedHour_ = hour;
  cachedMinute_ = minute;
  if (layerCache_ && cacheBits_) {
    ::GdiFlush();
    // Zero is fully transparent. At 192 by 192 this clears 147,456 bytes, four per pixel; the
    // flush before it lets pending GDI drawing finish before memory is written directly.
    std::memset(cacheBits_, 0, static_cast<size_t>(bufferWidth_) * bufferHeight_ * 4);
    HDC cache = layerDc_.Get();
    fw::SelectGuard select(cache, layerCache_.Get());
    const int bg = ClampLayerAlpha(options_.trBg);
    const int zb = ClampLayerAlpha(options_.trZb);
    // Painted from back to front; the background has its own alpha, dial and hands share the
    // other.
    if (effective_.use[kBackground]) DrawRotated(cache, images_[kBackground], 0, bg);
    if (effective_.use[kDial] && options_.showZb) DrawRotated(cache, images_[kDial], 0, zb);
    if (effective_.use[kHourHand]) DrawRotated(cache, images_[kHourHand], RoleAngle(kHourHand, hour, minute, 0), zb);
    if (effective_.use[kMinuteHand])
      DrawRotated(cache, images_[kMinuteHand], RoleAngle(kMinuteHand, hour, minute, 0), zb);
    ::GdiFlush();
  }
  // The drawn face stands in for parts without a loaded picture, even if one is in use but failed
  // to load. Its second hand passes through unchanged, since RenderFrameAt sets that.
  face_.ShowParts(!Loaded(kHourHand), !Loaded(kMinuteHand), face_.Shown().second, options_.showZb && !Loaded(kDial));
}

void DesktopClock::RenderFrame(HDC dc) {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  RenderFrameAt(dc, now.wHour, now.wMinute, now.wSecond);
}

void DesktopClock::RenderFrameAt(HDC dc, int hour, int minute, int second) {
  // From 14:05:00 to 14:05:59 the layers are composed once; 14:06:00 composes them again.
  if (hour != cachedHour_ || minute != cachedMinute_) RecomposeLayers(hour, minute);

  if (layerCache_) {
    fw::SelectGuard select(layerDc_.Get(), layerCache_.Get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, 0, 0, bufferWidth_, bufferHeight_, layerDc_.Get(), 0, 0, bufferWidth_, bufferHeight_, blend);
  }
  if (effective_.use[kSecondHand] && options_.showSek)
    DrawRotated(dc, images_[kSecondHand], RoleAngle(kSecondHand, 0, 0, second), ClampLayerAlpha(options_.trZb));
  face_.SetShowSecondHand(options_.showSek && !Loaded(kSecondHand));

  if (layered_) {
    const RECT wr = WindowRect();
    imaging::PresentFromDC(Hwnd(), dc, POINT{wr.left, wr.top}, SIZE{bufferWidth_, bufferHeight_},
                           static_cast<BYTE>(presentationAlpha_));
    return;
  }
  // Without layered windows the drawn hands go straight into the frame, over any pictures.
  face_.SetHandColour(kNonLayeredHandColour);
  face_.SetGeometry(ComputeGeometry(bufferWidth_, bufferHeight_));
  face_.SetLast(HandTime{hour, minute, second});
  face_.DrawHand(dc, hour, HandKind::Hour, true);
  face_.DrawHand(dc, minute, HandKind::Minute, true);
  if (options_.showSek) face_.DrawHand(dc, second, HandKind::Second, true);
}

void DesktopClock::Tick(bool forced) {
  if (!Hwnd()) return;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  FrameState state;
  state.visible = IsVisible();
  state.secondOption = options_.showSek;
  state.drawnSecondOption = g_drawnSecondOption;
  state.second = now.wSecond;
  state.drawnSecond = lastSecond_;
  state.minute = now.wMinute;
  state.cachedMinute = cachedMinute_;
  if (!TickNeedsFrame(forced, state) || !output_) return;

  {
    HDC memory = frameDc_.Get();
    fw::SelectGuard select(memory, output_.Get());
    const RECT client{0, 0, bufferWidth_, bufferHeight_};
    ::GdiFlush();
    // Everything is blended over this, so the last second hand has to be wiped first.
    imaging::FillSolid(memory, client, 0);
    RenderFrame(memory);
    fw::WindowDC window(Hwnd());
    ::BitBlt(window.Get(), 0, 0, bufferWidth_, bufferHeight_, memory, 0, 0, SRCCOPY);
  }
  // Recorded only after drawing, so a skipped tick still leaves the values of the last drawn frame
  // to compare with.
  lastSecond_ = now.wSecond;
  g_drawnSecondOption = options_.showSek;
}

}  // namespace clk
