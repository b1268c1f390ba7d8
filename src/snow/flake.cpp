#include "snow/flake.h"

#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/screen.h"
#include "imaging/bitmap_tools.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "res/snow_flakes_ids.h"

namespace snow {

namespace {

// Moves the flake's window; never activates it or changes its place in the z-order.
class SetWindowPosMover final : public WindowMover {
 public:
  explicit SetWindowPosMover(HWND window) : window_(window) {}
  void MoveWindowTo(int x, int y) override {
    ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  HWND window_;
};

constexpr COLORREF kRegionKey = RGB(255, 255, 255);
constexpr COLORREF kRegionTolerance = 0x101010;

}  // namespace

Flake::Flake() {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    OnInitDialog();
    return FALSE;  // no control takes the focus
  });
}

Flake::~Flake() { Destroy(); }

namespace {

// The area of a flake on the screen: the virtual screen, or the bounds window's client area.
// A monitor left of or above the primary one puts the virtual screen's corner at negative
// coordinates; the motion counts from the corner, the window is placed from the screen's.
RECT AreaOnScreen(HWND boundsWindow) {
  RECT area = fw::VirtualScreenRect();
  RECT client{};
  if (boundsWindow && ::GetClientRect(boundsWindow, &client)) {
    // The flake has the child style but no parent: its position is in screen coordinates.
    POINT corner{0, 0};
    ::ClientToScreen(boundsWindow, &corner);
    area = RECT{corner.x, corner.y, corner.x + client.right - client.left, corner.y + client.bottom - client.top};
  }
  return area;
}

}  // namespace

void Flake::Init(int mode) {
  const RECT area = AreaOnScreen(boundsWindow_);
  CRuntimeRandom random;
  motion_.Init(mode, area.right - area.left, area.bottom - area.top, random);
  motion_.originX = area.left;
  motion_.originY = area.top;
}

void Flake::UpdateOrigin() {
  const RECT area = AreaOnScreen(boundsWindow_);
  motion_.originX = area.left;
  motion_.originY = area.top;
}

void Flake::Step(double factor) {
  if (!hwnd_) return;
  SetWindowPosMover mover(hwnd_);
  Step(factor, mover);
}

void Flake::Step(double factor, WindowMover& mover) {
  if (!hwnd_) return;
  CRuntimeRandom random;
  motion_.Step(factor, random, mover);
}

void Flake::Ready() {
  if (!hwnd_) EnsureWindow();
  if (hwnd_) motion_.active = true;  // no window: stays inactive
}

void Flake::SetVisible(bool on) {
  if (on) {
    Ready();
    if (!hwnd_) return;
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  } else if (hwnd_) {
    motion_.active = false;
    ::ShowWindow(hwnd_, SW_HIDE);
  }
}

void Flake::EnsureWindow() {
  Init(motion_.mode);
  if (!hwnd_) Create(IDD_FLAKE, nullptr);
}

void Flake::OnInitDialog() {
  ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0);
  fw::KeepPixelsOnDpiChange(hwnd_);  // a sprite keeps its pixel size on every monitor
  // No taskbar button, and the mouse passes through to the desktop.
  ModifyExStyle(0, WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW);
  if (simple_) ModifyExStyle(WS_EX_TRANSPARENT, 0);
  if (boundsWindow_) ModifyStyle(0, WS_CHILD);
  layered_ = imaging::LayeredAvailable();
  if (!layered_) ApplyRegionSprite();
}

void Flake::SetSpriteResource(int id, float alpha) {
  if (!layered_) return;
  if (id == 0 || id == 1) {
    spriteId_ = id;
    if (hwnd_) ModifyExStyle(WS_EX_LAYERED, 0);
    return;
  }
  if (simple_ || id == spriteId_) return;
  spriteId_ = id;
  alpha_ = alpha;
  auto image = std::make_shared<imaging::PngReader>();
  const bool read = image->ReadResource(static_cast<std::uint16_t>(id), "PNG");
  image_ = std::move(image);
  if (!read) return;
  PresentImage(alpha);
}

bool Flake::SetSpriteFile(const std::string& path, float alpha, PictureFiles& files) {
  if (!layered_ || simple_) return false;
  spriteId_ = 1;
  auto image = std::make_shared<imaging::PngReader>();
  const bool read = files.Read(*image, path);
  image_ = std::move(image);
  if (!read) return false;
  alpha_ = alpha;
  PresentImage(alpha);
  return true;
}

bool Flake::SetSpriteImage(std::shared_ptr<const imaging::PngReader> image, float alpha) {
  if (!layered_ || simple_) return false;
  spriteId_ = 1;
  if (!image || !image->Pixels()) return false;
  image_ = std::move(image);
  alpha_ = alpha;
  PresentImage(alpha);
  return true;
}

void Flake::PresentImage(float alpha) {
  const int width = image_->Width();
  const int height = image_->Height();
  spriteWidth_ = width;
  motion_.halfWidth = width / 2;
  motion_.halfHeight = height / 2;
  if (!hwnd_) return;
  ModifyExStyle(0, WS_EX_LAYERED);
  // The window copies the pixels: a bitmap kept per flake would cost a DIB section each.
  imaging::LayeredSprite sprite;
  sprite.SetPixels(width, height, image_->Pixels());
  sprite.Present(hwnd_, static_cast<BYTE>(alpha * 255));
}

void Flake::ApplyRegionSprite() {
  if (!hwnd_) return;
  fw::Bitmap bitmap(static_cast<HBITMAP>(
      ::LoadImageA(fw::Module().Instance(), MAKEINTRESOURCEA(IDR_FLAKE_REGION), IMAGE_BITMAP, 0, 0, 0)));
  BITMAP info{};
  if (!bitmap || !::GetObjectA(bitmap.Get(), sizeof info, &info)) return;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  fw::Region region(imaging::RegionFromColourKey(bitmap.Get(), kRegionKey, kRegionTolerance));
  // The window owns a region it accepted.
  if (region && ::SetWindowRgn(hwnd_, region.Get(), TRUE)) region.Release();
  motion_.halfWidth = info.bmWidth / 2;
  motion_.halfHeight = info.bmHeight / 2;
}

}  // namespace snow
