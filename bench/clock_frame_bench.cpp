// The portable work of the desktop clock's RenderFrame for a 256 x 256 clock of five pictures.
// On Windows the blending is GDI's AlphaBlend; here a loop with the same arithmetic stands in
// for it (premultiplied source over destination with a constant alpha, sizes equal), so the
// figures show the rotation and composition cost without the system's share.
//   steady state:  the layer cache valid; the second hand turned to a new angle, the cache and
//                  the second hand blended onto the cleared frame;
//   minute change: the cache cleared and the four slow layers blended into it again, with the
//                  hour and minute hands turned to their new angles; then the steady work.
// Each with the allocations of its loop: the rotation keeps its tables, as the clock's pictures do.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "clock/core/frame_schedule.h"
#include "clock/core/skin_roles.h"
#include "imaging/core/png_reader.h"
#include "imaging/core/premultiply.h"
#include "imaging/core/rotation.h"
#include "shared_support/allocation_count.h"

namespace {

constexpr int kSide = 256;
using Pixels = std::vector<std::uint8_t>;

Pixels LoadPicture(const char* name) {
  imaging::PngReader reader;
  const std::string path = std::string(GLIMMERFALL_FIXTURES) + "/clock/" + name;
  if (!reader.ReadFile(path) || reader.Width() != kSide || reader.Height() != kSide) return Pixels(kSide * kSide * 4);
  imaging::PremultiplyPixels(reader.Pixels(), kSide, kSide);
  return Pixels(reader.Pixels(), reader.Pixels() + kSide * kSide * 4);
}

// AlphaBlend with AC_SRC_OVER and AC_SRC_ALPHA at equal sizes.
void BlendOver(Pixels& destination, const Pixels& source, int constantAlpha) {
  const std::size_t n = destination.size();
  for (std::size_t i = 0; i < n; i += 4) {
    const unsigned sa = source[i + 3] * constantAlpha / 255;
    if (sa == 0) continue;
    for (int c = 0; c < 4; ++c) {
      const unsigned s = source[i + c] * constantAlpha / 255;
      destination[i + c] = static_cast<std::uint8_t>(s + destination[i + c] * (255 - sa) / 255);
    }
  }
}

struct Skin {
  Pixels picture[clk::kRoleCount] = {LoadPicture("background.png"), LoadPicture("dial.png"), LoadPicture("hour.png"),
                                     LoadPicture("minute.png"), LoadPicture("second.png")};
  Pixels rotated[clk::kRoleCount];
  imaging::RotationTables tables[clk::kRoleCount];
  Pixels cache = Pixels(kSide * kSide * 4);
  Pixels frame = Pixels(kSide * kSide * 4);
  Skin() {
    for (Pixels& r : rotated) r.assign(kSide * kSide * 4, 0);
  }

  void Rotate(int role, int degrees) {
    imaging::RotatePixels(picture[role].data(), kSide, kSide, imaging::AngleToRadians(degrees), true, 0,
                          rotated[role].data(), tables[role]);
  }
  void Recompose(int hour, int minute) {
    std::memset(cache.data(), 0, cache.size());
    Rotate(clk::kHourHand, clk::RoleAngle(clk::kHourHand, hour, minute, 0));
    Rotate(clk::kMinuteHand, clk::RoleAngle(clk::kMinuteHand, hour, minute, 0));
    for (int role : {clk::kBackground, clk::kDial, clk::kHourHand, clk::kMinuteHand})
      BlendOver(cache, rotated[role], clk::ClampLayerAlpha(255));
  }
  void Frame(int second) {
    std::memset(frame.data(), 0, frame.size());
    BlendOver(frame, cache, 255);
    Rotate(clk::kSecondHand, clk::RoleAngle(clk::kSecondHand, 0, 0, second));
    BlendOver(frame, rotated[clk::kSecondHand], clk::ClampLayerAlpha(255));
  }
};

void BM_ClockFrameSteady(benchmark::State& state) {
  Skin skin;
  skin.Rotate(clk::kBackground, 0);
  skin.Rotate(clk::kDial, 0);
  skin.Recompose(10, 30);
  skin.Frame(1);  // an angle other than 0: the second hand's tables are made
  int second = 0;
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    second = (second + 1) % 60;
    clk::FrameState s;
    s.second = second;
    s.cachedMinute = s.minute = 30;
    if (clk::TickNeedsFrame(false, s)) skin.Frame(second);
    benchmark::DoNotOptimize(skin.frame.data());
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
}
BENCHMARK(BM_ClockFrameSteady)->Unit(benchmark::kMillisecond);

void BM_ClockFrameMinuteChange(benchmark::State& state) {
  Skin skin;
  skin.Rotate(clk::kBackground, 0);
  skin.Rotate(clk::kDial, 0);
  skin.Recompose(10, 1);  // angles other than 0: the hands' tables are made
  skin.Frame(0);
  int minute = 0;
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    minute = (minute + 1) % 60;
    skin.Recompose(10, minute);
    skin.Frame(0);
    benchmark::DoNotOptimize(skin.frame.data());
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
}
BENCHMARK(BM_ClockFrameMinuteChange)->Unit(benchmark::kMillisecond);

}  // namespace
