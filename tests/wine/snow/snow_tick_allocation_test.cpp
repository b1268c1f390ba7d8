// The snow's tick allocates nothing once it runs: neither the worker that plans each tick nor
// the UI thread that carries out its window work, with the optional parts of the tick (waves,
// settling snow with its cover windows, the full-screen watch, the pause on activity) on.
#include <gtest/gtest.h>

#include "shared_support/allocation_count.h"
#include "snow/snow_field.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::AllocationsOn;
using testsupport::PumpUntil;

struct TickCase {
  const char* name;
  int count;
  int speed;
  int run;  // 1 on, 2 waves
  bool settle;
  bool fullScreenPause;
  int deactivationMode;  // 0 "Keine", 3 on keys or the mouse
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

const TickCase kCases[] = {
    {"Defaults", 15, 20, 1, false, false, 0},
    {"HundredFastInWaves", 100, 100, 2, false, false, 0},
    {"EverythingOn", 100, 100, 1, true, true, 3},
};

class SnowTickAllocationTest : public ::testing::TestWithParam<TickCase> {
 protected:
  testsupport::SettingsSandbox sandbox_;
};

TEST_P(SnowTickAllocationTest, TicksAllocateNothingOnTheWorkerNorOnTheUiThread) {
  const TickCase& c = GetParam();
  snow::SnowField field{sys::Settings()};
  field.Start();
  field.SetCount(c.count);
  field.SetSpeed(c.speed);
  field.SetRun(c.run);
  field.SetSettle(c.settle);
  field.SetFullScreenPause(c.fullScreenPause);
  field.SetDeactivationMode(c.deactivationMode, c.deactivationMode ? "Bei Tastendruck oder Mausereignissen" : "Keine");
  // Warm-up: what is made once (a settling cover's window and bitmap) is made now.
  // A tick of 100 fast flakes can take a tenth of a second under Wine on a busy machine.
  const long warm = field.Ticks() + 20;
  ASSERT_TRUE(PumpUntil([&] { return field.Ticks() >= warm && (!c.settle || field.Settled().ShownCovers() > 0); },
                        60000));

  const std::uint64_t worker = field.WorkerThreadId();
  const std::uint64_t ui = testsupport::CurrentThreadKey();
  ASSERT_NE(worker, 0u);
  const long workerBefore = AllocationsOn(worker);
  const long uiBefore = AllocationsOn(ui);
  const long until = field.Ticks() + 80;
  const bool ticked = PumpUntil([&] { return field.Ticks() >= until; }, 60000);
  const long workerAllocations = AllocationsOn(worker) - workerBefore;
  const long uiAllocations = AllocationsOn(ui) - uiBefore;
  ASSERT_TRUE(ticked);
  EXPECT_EQ(workerAllocations, 0);
  EXPECT_EQ(uiAllocations, 0);
  field.Stop();
}

INSTANTIATE_TEST_SUITE_P(Cases, SnowTickAllocationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

}  // namespace
