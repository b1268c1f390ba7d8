// Every built-in sprite on a dark and on a light ground: first row of each ground as layered
// flake windows, second row the same premultiplied bitmaps drawn with AlphaBlend (what a desktop
// that blends layered windows shows; Wine without a compositor draws layered pixels opaque).
// Set GLIMMERFALL_GALLERY_HOLD_MS to keep the windows up long enough for a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/handles.h"
#include "framework/window_ref.h"
#include "imaging/layered.h"
#include "imaging/png_reader.h"
#include "snow/core/flake_names.h"
#include "snow/flake.h"
#include "support/pump.h"

namespace {

// A plain popup that serves as background. Its class has to be registered before it is created,
// and the window has to be gone before the class is unregistered.
class Ground {
 public:
  Ground(const char* className, int x, int y, int width, int height)
      : window_(::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, "", WS_POPUP, x, y, width,
                                  height, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr)) {
    // Never active: tearing down an active window makes Wine wait for the focus to move.
    ::ShowWindow(window_.Hwnd(), SW_SHOWNOACTIVATE);
  }
  HWND Hwnd() const { return window_.Hwnd(); }

 private:
  fw::OwnedWindow window_;
};

// Registers a window class for one ground colour. DefWindowProc fills the window with the class
// brush, so no paint code is needed.
class GroundClass {
 public:
  GroundClass(const char* name, COLORREF colour) : name_(name), brush_(::CreateSolidBrush(colour)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = brush_.Get();
    wc.lpszClassName = name;
    registered_ = ::RegisterClassA(&wc) != 0;
  }
  ~GroundClass() {
    // Unregisters just what this object registered; after a failed registration the name might
    // belong to another class.
    if (registered_) ::UnregisterClassA(name_, ::GetModuleHandleA(nullptr));
  }
  bool Registered() const { return registered_; }

 private:
  // Only the pointer is kept, so the string has to outlive the object. The literals used below do.
  const char* name_;
  fw::Brush brush_;
  bool registered_ = false;
};

// The sizes table runs parallel to snow::kBuiltInFlakes and is indexed with that table's count: a
// new or moved entry there needs the same change here.
TEST(FlakeGallery, EveryBuiltInSpriteHasItsSizeOnDarkAndLight) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  struct Size {
    int id, side;
  } sizes[] = {{235, 1}, {236, 4},  {237, 8},  {238, 16}, {274, 48}, {277, 24},
               {275, 16}, {229, 16}, {228, 24}, {230, 32}, {231, 24}, {234, 24}};
  constexpr int kCell = 64;
  GroundClass dark("GlimmerfallDarkGround", RGB(16, 26, 52));
  GroundClass light("GlimmerfallLightGround", RGB(236, 239, 244));
  ASSERT_TRUE(dark.Registered());
  ASSERT_TRUE(light.Registered());
  {
    const int width = kCell * static_cast<int>(std::size(snow::kBuiltInFlakes));
    // Each ground is two cells high, 128 pixels, so the light one starts at y = 128. Both live in
    // this inner block so that their windows are destroyed before the classes are unregistered.
    Ground darkGround("GlimmerfallDarkGround", 0, 0, width, 2 * kCell);
    Ground lightGround("GlimmerfallLightGround", 0, 2 * kCell, width, 2 * kCell);
    // Lets the grounds paint themselves first. A background erased later would wipe out what
    // AlphaBlend draws on them.
    testsupport::Pump(50);
    // Keeps the flakes, and with them their windows, until the end of the block, so that they are
    // still there during the hold time.
    std::vector<std::unique_ptr<snow::Flake>> flakes;
    for (int row = 0; row < 2; ++row) {
      for (size_t i = 0; i < std::size(snow::kBuiltInFlakes); ++i) {
        const snow::BuiltInFlake& entry = snow::kBuiltInFlakes[i];
        auto flake = std::make_unique<snow::Flake>();
        flake->SetVisible(true);
        flake->SetSpriteResource(entry.resourceId, 1.0f);
        EXPECT_EQ(entry.resourceId, sizes[i].id) << entry.name;
        EXPECT_EQ(flake->SpriteId(), entry.resourceId) << entry.name;
        EXPECT_EQ(flake->SpriteWidth(), sizes[i].side) << entry.name;
        EXPECT_EQ(flake->HalfHeight(), sizes[i].side / 2) << entry.name;
        // Centres the sprite in its cell: the 48 pixel sprite at index 4 gets x = 4 * 64 + (64 -
        // 48) / 2 = 264. The width also serves as height below, as the sprites are square.
        const int x = static_cast<int>(i) * kCell + (kCell - flake->SpriteWidth()) / 2;
        // Screen coordinates: for row 1 and 48 pixels this is 128 + 8 = 136, the upper cell of the
        // light ground.
        const int y = 2 * row * kCell + (kCell - flake->SpriteWidth()) / 2;
        ::SetWindowPos(flake->Hwnd(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        flakes.push_back(std::move(flake));

        imaging::PngReader reader;
        ASSERT_TRUE(reader.ReadResource(static_cast<std::uint16_t>(entry.resourceId), "PNG")) << entry.name;
        imaging::LayeredSprite sprite;
        ASSERT_TRUE(sprite.SetPixels(reader.Width(), reader.Height(), reader.Pixels())) << entry.name;
        HWND ground = row == 0 ? darkGround.Hwnd() : lightGround.Hwnd();
        fw::WindowDC dc(ground);
        fw::MemoryDC memory(dc.Get());
        // Declared after the sprite and the memory DC, so it is destroyed before them.
        fw::SelectGuard select(memory.Get(), sprite.Bitmap());
        // The constant alpha of 255 leaves the blending to the alpha of each pixel; AC_SRC_ALPHA
        // expects premultiplied colours.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const int side = reader.Width();
        // These are client coordinates of the ground, so y has no row in it: 64 + 8 = 72 for 48
        // pixels on either ground. The x is shared with the flake because both grounds start at
        // screen x 0.
        EXPECT_TRUE(::AlphaBlend(dc.Get(), x, kCell + (kCell - side) / 2, side, side, memory.Get(), 0, 0, side, side,
                                 blend))
            << entry.name;
      }
    }
    testsupport::Pump(100);
    // Without the variable there is no wait; a value that is not a number counts as 0.
    if (const char* hold = std::getenv("GLIMMERFALL_GALLERY_HOLD_MS")) testsupport::Pump(std::atoi(hold));
  }
}

}  // namespace
