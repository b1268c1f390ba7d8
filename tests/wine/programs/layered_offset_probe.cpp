// Presents two sprites in a fresh process and writes where each window landed ("x y" per line)
// into the file named on the command line.
#include <cstdio>
#include <vector>

#include "framework/window_ref.h"
#include "imaging/layered.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  std::FILE* out = std::fopen(commandLine, "w");
  if (!out) return 2;
  for (int i = 0; i < 2; ++i) {
    fw::OwnedWindow window(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 100, 100, 8, 8, nullptr,
                                             nullptr, instance, nullptr));
    imaging::LayeredSprite sprite;
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
    sprite.SetPixels(8, 8, pixels.data());
    sprite.Present(window.Hwnd(), 255);
    const RECT r = window.WindowRect();
    std::fprintf(out, "%ld %ld\n", r.left, r.top);
  }
  return std::fclose(out) == 0 ? 0 : 3;
}
