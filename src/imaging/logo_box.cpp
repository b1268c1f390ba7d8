/*
 * Subclasses an existing static control and gives it two possible contents. While a user picture
 * is loaded, painting and erasing are done here; otherwise both messages pass to the control,
 * which draws its own bitmap. That bitmap is exchanged for the best drawn size on each resize, and
 * the template's original is remembered so that it can be returned before the control or this
 * object goes away. A user picture arrives from the settings or from a dropped file, and both go
 * through LoadLogo.
 */
#include "imaging/logo_box.h"

#include "framework/module.h"
#include "imaging/core/imaging_settings.h"
#include "imaging/load_image.h"
#include "system/core/system_settings.h"

namespace imaging {
namespace {

constexpr std::size_t kShortestPath = 6;

}  // namespace

bool LogoBox::Attach(HWND control) {
  if (!ControlSubclass::Attach(control)) return false;
  ::DragAcceptFiles(control, TRUE);
  return true;
}

// A downloaded logo takes precedence over the user's setting, but only when its flag is set and
// its file exists. A path equal to the current one is not decoded again.
void LogoBox::RefreshFromSettings() {
  std::string path = settings_.Get(kLogoSetting);
  if (settings_.Get(sys::kDownloadFlags, kLogoDownloadKey) != 0) {
    // The news loader keeps a downloaded logo here; anything of 6 characters or fewer is no path.
    const std::string downloaded = settings_.Get(sys::kDownloadPaths, kLogoDownloadKey);
    if (downloaded.size() > kShortestPath && FileExists(downloaded)) path = downloaded;
  }
  if (!path.empty() && path != path_ && FileExists(path)) LoadLogo(path);
  // A path of 5 characters or fewer, the empty one included, removes the picture, and the
  // control's own bitmap shows again.
  if (path.size() < kShortestPath) image_.Clear();
  path_ = path;
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void LogoBox::ShowDrawnPicture(const fw::DrawnSize* drawn, std::size_t count) {
  drawnSizes_ = drawn;
  drawnCount_ = count;
  PickDrawnPicture();
}

void LogoBox::PickDrawnPicture() {
  RECT client{};
  if (!hwnd_ || drawnCount_ == 0 || !::GetClientRect(hwnd_, &client)) return;
  const fw::DrawnSize& pick = fw::NearestDrawnSize(drawnSizes_, drawnCount_, client.right);
  // Many size changes pick the same resource; stopping here avoids reloading it.
  if (pick.resource == drawnResource_) return;
  HBITMAP picture = static_cast<HBITMAP>(
      ::LoadImageA(fw::Module().Instance(), MAKEINTRESOURCEA(pick.resource), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (!picture) return;
  drawnResource_ = pick.resource;
  // SS_REALSIZECONTROL: the control keeps its size and stretches what it gets to it.
  HBITMAP previous = reinterpret_cast<HBITMAP>(
      ::SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
  // Only the first exchange returns the template's bitmap. Later ones return the picture already
  // held in drawn_, which must not be taken for it. The control has the new picture before Reset
  // lets go of the old one.
  if (!drawn_.Get()) templateBitmap_ = previous;
  drawn_.Reset(picture);
}

// The control ends with the bitmap it loaded from the template, as it would have, and never
// with one this object is about to delete.
void LogoBox::HandBackTemplateBitmap() {
  // Both WM_DESTROY and the destructor come here; whichever is second finds drawn_ empty and does
  // nothing.
  if (!drawn_.Get()) return;
  if (hwnd_ && ::IsWindow(hwnd_))
    ::SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(templateBitmap_));
  drawn_.Reset();
  drawnResource_ = 0;
  templateBitmap_ = nullptr;
}

bool LogoBox::LoadLogo(const std::string& path) {
  // Decoded for twice the control's size, so that it stays sharp when a DPI change enlarges it.
  RECT client{};
  if (!hwnd_ || !::GetClientRect(hwnd_, &client)) client = RECT{};
  // A 200 x 60 control asks for a 400 x 120 box. Without a client area the box is 0 x 0, which
  // means natural size.
  return LoadImageFile(path, image_, 2 * client.right, 2 * client.bottom);
}

void LogoBox::Paint(HDC dc) const {
  // The opaque text call without text fills the whole client area with the DC's background colour,
  // covering the strips a contained picture leaves free.
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
  const Rect target =
      FitRect(client.right, client.bottom, image_.Width(), image_.Height(), FitMode::Contain);
  fw::MemoryDC memory(dc);
  fw::SelectGuard select(memory.Get(), image_.Source());
  // With the last field 0 the pixels' own alpha is ignored, so the picture is drawn fully opaque
  // and AlphaBlend serves to scale it.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
  ::AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, memory.Get(), 0, 0,
               image_.Width(), image_.Height(), blend);
}

void LogoBox::OnDropFiles(HDROP drop) {
  char path[MAX_PATH] = {};
  // Only the first of several dropped files is used, and the setting is written only once that
  // file has loaded, so an unreadable drop leaves both picture and setting as they were.
  if (::DragQueryFileA(drop, 0, path, MAX_PATH) > 0 && LoadLogo(path)) {
    path_ = path;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    ::UpdateWindow(hwnd_);
    settings_.Put(kLogoSetting, path_);
  }
  ::DragFinish(drop);
}

LRESULT LogoBox::OnSubclassMessage(fw::Msg& m) {
  switch (m.message) {
    case WM_PAINT:
      if (image_.IsEmpty()) break;
      {
        fw::PaintDC paint(hwnd_);
        Paint(paint.Get());
      }
      return 0;
    case WM_ERASEBKGND:
      if (image_.IsEmpty()) break;
      Paint(reinterpret_cast<HDC>(m.wParam));
      return 1;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(m.wParam));
      return 0;
    case WM_SIZE:
      PickDrawnPicture();
      // Leaving the switch marks the message unhandled, so the control still does its own resizing
      // and destruction work after ours.
      break;
    case WM_DESTROY:
      HandBackTemplateBitmap();
      break;
  }
  m.handled = false;
  return 0;
}

}  // namespace imaging
