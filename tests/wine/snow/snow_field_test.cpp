// The desktop snow on real windows: count, run values, waves, and the pause on real input.
#include <gtest/gtest.h>

#include <string>

#include "imaging/png_reader.h"
#include "snow/core/flake_names.h"
#include "snow/snow_field.h"
#include "snow/snow_input.h"
#include "snow/tick_when.h"
#include "snow/visible_flakes.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::kHangLimitMs;
using testsupport::Pump;
using testsupport::PumpUntil;
using testsupport::VisibleFlakes;

// Checks both directions: flakes below the count must be shown and those from the count on hidden.
// With a count of 10, flake 9 must be visible and flake 10 not. The field must be started, since
// FlakeAt returns null after Stop.
bool FirstVisible(snow::SnowField& field, int count) {
  for (int i = 0; i < snow::kFlakesUsed; ++i)
    if ((::IsWindowVisible(field.FlakeAt(i)->Hwnd()) != FALSE) != (i < count)) return false;
  return true;
}

// Waits until the worker has done `ticks` more ticks.
bool AwaitTicks(snow::SnowField& field, long ticks, DWORD timeoutMs = 5000) {
  // The target is relative to the tick count at the call, so a tick already running counts as the
  // first. Messages are pumped during the wait, which lets this thread do the window work the
  // worker leaves to it.
  long until = field.Ticks() + ticks;
  return PumpUntil([&] { return field.Ticks() >= until; }, timeoutMs);
}

// The sandbox is a member while each test's field is a local of its body, so the field is gone
// before the sandbox ends.
class SnowFieldTest : public ::testing::Test {
 protected:
  testsupport::SettingsSandbox sandbox_;
};

TEST_F(SnowFieldTest, StartsWithTheStoredDefaults) {
  snow::SnowField field{sys::Settings()};
  field.Start();
  ASSERT_TRUE(AwaitTicks(field, 3));
  EXPECT_EQ(field.Count(), 15);
  EXPECT_EQ(field.Speed(), 20);
  EXPECT_EQ(field.RunValue(), 1);
  EXPECT_TRUE(FirstVisible(field, 15));
  for (int i = 0; i < snow::kFlakesUsed; ++i) ASSERT_TRUE(::IsWindow(field.FlakeAt(i)->Hwnd())) << i;
  EXPECT_EQ(field.FlakeAt(0)->SpriteId(), snow::FlakeResourceId("Flocke 4"));
  // The snow moves: a shown flake's window leaves its place.
  RECT before, after;
  ::GetWindowRect(field.FlakeAt(0)->Hwnd(), &before);
  // Compares places ten ticks apart; a change in either direction is enough, as a flake may move
  // mostly sideways or mostly down.
  ASSERT_TRUE(AwaitTicks(field, 10));
  ::GetWindowRect(field.FlakeAt(0)->Hwnd(), &after);
  EXPECT_TRUE(before.left != after.left || before.top != after.top);
}

// A copy of a snow fixture in the temporary folder that a test may replace; removed at the end.
class FlakeFile {
 public:
  explicit FlakeFile(const char* fixture) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    // The name is fixed, so two of these alive at once would share one file.
    path_ = std::string(folder) + "glimmerfall_flake_test.png";
    Replace(fixture);
  }
  ~FlakeFile() { ::DeleteFileA(path_.c_str()); }
  // The FALSE lets the copy overwrite an existing file. The constructor and a later swap of the
  // picture can therefore use the same call.
  bool Replace(const char* fixture) const {
    return ::CopyFileA((std::string(GLIMMERFALL_FIXTURES "/snow/") + fixture).c_str(), path_.c_str(), FALSE) != FALSE;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST_F(SnowFieldTest, FileThatGrewPastTheLimitShowsFlocke4WhenTheCountIsRaised) {
  FlakeFile file("ring_48x48.png");
  sys::Settings().PutString("Flock", "FLC_NEU", "Aus der Datei");
  sys::Settings().PutString("Flock", "Datei", file.Path());
  sys::Settings().PutInt("Flock", "cnt", 3);
  snow::SnowField field{sys::Settings()};
  field.Start();
  if (!field.LayeredUsable()) GTEST_SKIP() << "Expected skip: no layered windows";
  ASSERT_EQ(field.FlakeAt(0)->SpriteWidth(), 48);
  // The file changes under a running field that has already loaded the 48 wide version. Raising
  // the count from 3 to 6 must then move all six flakes to the built-in picture, the three already
  // falling included.
  ASSERT_TRUE(file.Replace("ring_49x48.png"));
  field.SetCount(6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(field.FlakeAt(i)->SpriteId(), snow::FlakeResourceId("Flocke 4")) << i;
    EXPECT_LE(field.FlakeAt(i)->SpriteWidth(), 48) << i;
  }
  // The fallback is for showing only: the user's stored choice stays.
  EXPECT_EQ(sys::Settings().GetString("Flock", "FLC_NEU", ""), "Aus der Datei");
}

TEST_F(SnowFieldTest, UnreadableChosenFileKeepsTheStoredChoiceAcrossARestart) {
  sys::Settings().PutString("Flock", "FLC_NEU", "Aus der Datei");
  sys::Settings().PutString("Flock", "Datei", GLIMMERFALL_FIXTURES "/snow/not_a_picture.png");
  // The first field is destroyed at the end of its pass, so the second one starts from whatever
  // the first left in the settings. Had the fallback been written back, the second pass would see
  // it as the choice.
  for (int start = 0; start < 2; ++start) {
    snow::SnowField field{sys::Settings()};
    field.Start();
    if (!field.LayeredUsable()) GTEST_SKIP() << "Expected skip: no layered windows";
    EXPECT_EQ(field.FlakeAt(0)->SpriteId(), snow::FlakeResourceId("Flocke 4")) << start;
    EXPECT_EQ(field.Choice().chosen, "Aus der Datei") << start;
    EXPECT_EQ(sys::Settings().GetString("Flock", "FLC_NEU", ""), "Aus der Datei") << start;
  }
}

TEST_F(SnowFieldTest, StoredValuesAreClamped) {
  sys::Settings().PutString("Flock", "cnt", "250");
  sys::Settings().PutString("Flock", "time", "5");
  sys::Settings().PutString("Flock", "run", "7");
  snow::SnowField field{sys::Settings()};
  // Reads the settings without Start, so the limits are checked with no worker running: 250 comes
  // down to 100, 5 goes up to 10 and 7 comes down to 2.
  field.ReadSettings();
  EXPECT_EQ(field.Count(), 100);
  EXPECT_EQ(field.Speed(), 10);
  EXPECT_EQ(field.RunValue(), 2);
}

TEST_F(SnowFieldTest, RaisingShowsMoreWithThePictureLoweringOnlyHides) {
  sys::Settings().PutString("Flock", "FLC_NEU", "Stern (16)");
  snow::SnowField field{sys::Settings()};
  field.Start();
  field.SetCount(20);
  EXPECT_TRUE(FirstVisible(field, 20));
  // With nothing stored for the count the field starts at 15, so 15 to 19 are the flakes this
  // raise adds; they must carry the chosen picture too.
  for (int i = 15; i < 20; ++i) EXPECT_EQ(field.FlakeAt(i)->SpriteId(), snow::FlakeResourceId("Stern (16)")) << i;
  // Flake 17 is shown at a count of 20 and hidden at 10. Its old handle must still name a window
  // afterwards, because lowering the count hides windows and does not destroy them.
  HWND kept = field.FlakeAt(17)->Hwnd();
  field.SetCount(10);
  EXPECT_TRUE(FirstVisible(field, 10));
  EXPECT_TRUE(::IsWindow(kept));
  ASSERT_TRUE(AwaitTicks(field, 3));
  EXPECT_TRUE(FirstVisible(field, 10)) << "the worker shows no flake beyond the count";
}

TEST_F(SnowFieldTest, OffHidesAllOnShowsExactlyCount) {
  snow::SnowField field{sys::Settings()};
  field.Start();
  field.SetCount(30);
  field.SetRunByName("Aus");
  // No messages are pumped between the switch and this check, so the hiding must be done by the
  // time the setter returns.
  EXPECT_EQ(VisibleFlakes(field), 0);
  EXPECT_EQ(sys::Settings().GetString("Flock", "run_str", ""), "Aus");
  EXPECT_EQ(sys::Settings().GetString("Flock", "run", ""), "0");
  ASSERT_TRUE(AwaitTicks(field, 3));
  EXPECT_EQ(VisibleFlakes(field), 0);
  // The new count is kept though nothing shows: switching on below brings up 40 flakes, not the
  // earlier 30.
  field.SetCount(40);
  EXPECT_EQ(VisibleFlakes(field), 0) << "a new count while off shows nothing";
  field.SetRunByName("An");
  EXPECT_TRUE(FirstVisible(field, 40));
  field.SetRunByName("Zufall");
  EXPECT_EQ(field.RunValue(), 0) << "a name not in the map gives 0";
}

TEST_F(SnowFieldTest, WavesWhileOnFallToTheRespawnAndStand) {
  sys::Settings().PutInt("Flock", "time", 100);
  snow::SnowField field{sys::Settings()};
  field.Start();
  field.SetRun(2);
  // The setting must reach all flakes, those beyond the count too, not just the 15 on show.
  for (int i = 0; i < snow::kFlakesUsed; ++i) {
    ASSERT_TRUE(field.FlakeAt(i)->StopAtEnd());
    ASSERT_FALSE(field.FlakeAt(i)->Finished());
  }
  int done = -1;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // There is no early exit, so `done` ends as the highest index among the shown flakes that
        // have finished. Any finished flake will do for the checks below.
        for (int i = 0; i < 15; ++i)
          if (field.FlakeAt(i)->Finished()) done = i;
        return done >= 0;
      },
      15000));
  // Two more ticks let the one in which the flake finished run to its end before its window is
  // measured.
  ASSERT_TRUE(AwaitTicks(field, 2));
  RECT stand, later;
  ::GetWindowRect(field.FlakeAt(done)->Hwnd(), &stand);
  // A flake with a half height of 24 must have its top at -24, which leaves only the part from its
  // middle down on the screen.
  EXPECT_EQ(stand.top, -field.FlakeAt(done)->HalfHeight()) << "its lower half shows at the top";
  ASSERT_TRUE(AwaitTicks(field, 8));
  ::GetWindowRect(field.FlakeAt(done)->Hwnd(), &later);
  EXPECT_EQ(later.top, stand.top);
  EXPECT_EQ(later.left, stand.left);
  EXPECT_TRUE(::IsWindowVisible(field.FlakeAt(done)->Hwnd()));
}

TEST_F(SnowFieldTest, WavesWhileOffShowTheFlakesFirst) {
  sys::Settings().PutInt("Flock", "run", 0);
  snow::SnowField field{sys::Settings()};
  field.Start();
  EXPECT_EQ(VisibleFlakes(field), 0);
  field.SetRun(2);
  // Checked with no tick awaited, so the change from off to waves must itself show the flakes.
  EXPECT_TRUE(FirstVisible(field, 15));
}

TEST_F(SnowFieldTest, MotionModeAndTopmostAreStored) {
  snow::SnowField field{sys::Settings()};
  field.Start();
  field.SetMotionMode(2);
  EXPECT_EQ(sys::Settings().GetString("Flock", "fall_mode_str", ""), "Ping-Pong");
  EXPECT_EQ(sys::Settings().GetString("Flock", "fall_mode", ""), "2");
  // Hidden flakes take the mode as well, so that a later raise of the count does not bring up
  // flakes moving in another way.
  for (int i = 0; i < snow::kFlakesUsed; ++i) ASSERT_EQ(field.FlakeAt(i)->Mode(), 2) << i;
  // Nothing is stored for this yet, so topmost is the default; the setter must then take the style
  // off windows that already exist.
  EXPECT_NE(::GetWindowLongPtrA(field.FlakeAt(0)->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  field.SetTopmost(false);
  EXPECT_EQ(::GetWindowLongPtrA(field.FlakeAt(0)->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(sys::Settings().GetString("Flock", "Top", ""), "0");
}

TEST_F(SnowFieldTest, FlakesStandWhileAScreensaverRuns) {
  snow::SnowField field{sys::Settings()};
  field.Start();
  ASSERT_TRUE(AwaitTicks(field, 2));
  ASSERT_TRUE(::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0));
  // A tick already under way may have looked at the flag before it was set, so the resting place
  // is read only after two more.
  ASSERT_TRUE(AwaitTicks(field, 2));
  RECT before, after;
  ::GetWindowRect(field.FlakeAt(0)->Hwnd(), &before);
  // The ticks must go on counting while the flakes stand. The result is kept and asserted only
  // after the system-wide flag is cleared, since a failing ASSERT returns at once and would leave
  // it set.
  bool awaited = AwaitTicks(field, 8);
  ::GetWindowRect(field.FlakeAt(0)->Hwnd(), &after);
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  ASSERT_TRUE(awaited);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  ASSERT_TRUE(PumpUntil(
      [&] {
        ::GetWindowRect(field.FlakeAt(0)->Hwnd(), &after);
        return after.left != before.left || after.top != before.top;
      },
      3000));
}

TEST_F(SnowFieldTest, StopEndsTheWorkerAndDestroysTheFlakes) {
  snow::SnowField field{sys::Settings()};
  field.Start();
  // The handle is saved before Stop, because FlakeAt returns null afterwards.
  HWND first = field.FlakeAt(0)->Hwnd();
  ASSERT_TRUE(AwaitTicks(field, 2));
  field.Stop();
  EXPECT_FALSE(field.Running());
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(field.FlakeAt(0), nullptr);
}

// The pause on real input. Each test makes its own field, so the cursor's first sample is
// the first tick's.
class SnowPauseTest : public SnowFieldTest {
 protected:
  void SetUp() override {
    // The label is never shown; its window text can be written and read all the same.
    label_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
  }
  // Runs after the test body, so the field, a local there, is destroyed before the label it writes
  // to.
  void TearDown() override { ::DestroyWindow(label_); }
  std::string Countdown() const {
    char text[32] = {};
    ::GetWindowTextA(label_, text, sizeof text);
    return text;
  }
  void StartIn(snow::SnowField& field, const char* mode) {
    // The tests construct the field before this call, so the mode takes effect only because Start
    // reads the settings. The label too is handed over before the worker runs.
    sys::Settings().PutString("Flock", "deak_mode_str", mode);
    field.SetCountdownLabel(label_);
    field.Start();
  }
  HWND label_ = nullptr;
};

TEST_F(SnowPauseTest, HeldKeyKeepsHiddenCountdownStartsOnRelease) {
  snow::SnowField field{sys::Settings()};
  StartIn(field, "Bei Tastendruck");
  EXPECT_EQ(field.DeactivationSeconds(), 5) << "nothing stored: the first entry, 5 seconds";
  ASSERT_TRUE(AwaitTicks(field, 2));
  ASSERT_FALSE(field.Paused());
  {
    // The key is held for the length of this block and released at its closing brace, which is
    // what lets the countdown begin.
    testsupport::HeldKey key(VK_F13);
    // The worker pauses, then the UI thread hides the flakes when it next dispatches.
    ASSERT_TRUE(PumpUntil([&] { return field.Paused() && VisibleFlakes(field) == 0; }, kHangLimitMs));
    // A second and a half of ticks with the key held (counted, not timed).
    ASSERT_TRUE(AwaitTicks(field, 60, kHangLimitMs));
    EXPECT_EQ(VisibleFlakes(field), 0);
    EXPECT_EQ(Countdown(), "") << "no countdown while the key is down";
  }
  // The first text the countdown gets, taken in the tick that writes it.
  std::string first;
  ASSERT_GE(testsupport::TickWhen(
                field,
                [&] {
                  // Keeps the very text that ended the wait; reading the label again later could
                  // already give a lower number.
                  first = Countdown();
                  return !first.empty();
                },
                kHangLimitMs),
            0);
  EXPECT_TRUE(first == "005" || first == "004") << first;
  // Taken after the first countdown text, so somewhat later than the real release. That text may
  // already be "004", leaving about four of the five seconds, hence the lower bound of 3500 ms
  // below.
  const DWORD released = ::GetTickCount();
  ASSERT_TRUE(PumpUntil([&] { return !field.Paused(); }, kHangLimitMs));
  EXPECT_GE(::GetTickCount() - released, 3500u);
  // The last text of the pause: "000", or a negative count when that tick came late.
  ASSERT_TRUE(PumpUntil([&] { return Countdown() == "000" || Countdown()[0] == '-'; }, kHangLimitMs)) << Countdown();
  ASSERT_TRUE(PumpUntil([&] { return FirstVisible(field, 15); }, kHangLimitMs));
}

TEST_F(SnowPauseTest, KeineDuringAPauseEndsItAtOnce) {
  snow::SnowField field{sys::Settings()};
  StartIn(field, "Bei Tastendruck oder Mausereignissen");
  // Long enough that the pause cannot run out by itself during the checks that follow, so its end
  // must come from the change of mode.
  field.SetDeactivationSeconds("210 Sek ");
  ASSERT_TRUE(AwaitTicks(field, 2));
  {
    testsupport::HeldKey key(VK_F13);
    ASSERT_TRUE(PumpUntil([&] { return field.Paused(); }, kHangLimitMs));
  }
  ASSERT_TRUE(AwaitTicks(field, 2));
  EXPECT_TRUE(field.Paused());
  EXPECT_EQ(VisibleFlakes(field), 0);
  field.SetDeactivationMode(0, "Keine");
  // The pause ends within the setter, while the flakes' windows may need some pumping before they
  // show again, hence the wait at the end.
  EXPECT_FALSE(field.Paused());
  EXPECT_EQ(sys::Settings().GetString("Flock", "deak_mode_str", ""), "Keine");
  EXPECT_EQ(sys::Settings().GetString("Flock", "deak_mode", ""), "0");
  // Choosing no deactivation leaves the stored seconds alone, down to the trailing space.
  EXPECT_EQ(sys::Settings().GetString("Flock", "deak_mode_sek", ""), "210 Sek ");
  ASSERT_TRUE(PumpUntil([&] { return FirstVisible(field, 15); }, kHangLimitMs));
}

TEST_F(SnowPauseTest, OnePixelOfMouseHidesButNotTheFirstSampleNorButtons) {
  POINT start;
  // The cursor is put in place before the field exists, so this move cannot count as activity. The
  // position read back afterwards is the base for the one-pixel step at the end.
  testsupport::MouseTo(400, 300);
  Pump(50);
  ::GetCursorPos(&start);
  snow::SnowField field{sys::Settings()};
  StartIn(field, "Bei Mausereignissen");
  ASSERT_TRUE(AwaitTicks(field, 4));
  EXPECT_FALSE(field.Paused()) << "the first sample only records the cursor";

  testsupport::MouseButtons(MOUSEEVENTF_LEFTDOWN);
  testsupport::MouseButtons(MOUSEEVENTF_LEFTUP);
  testsupport::MouseButtons(MOUSEEVENTF_RIGHTDOWN);
  testsupport::MouseButtons(MOUSEEVENTF_RIGHTUP);
  testsupport::MouseButtons(MOUSEEVENTF_MIDDLEDOWN);
  testsupport::MouseButtons(MOUSEEVENTF_MIDDLEUP);
  ASSERT_TRUE(AwaitTicks(field, 4));
  EXPECT_FALSE(field.Paused()) << "buttons without movement are no activity";
  // This mode also reacts to keys, and Windows gives mouse buttons virtual key codes of their own,
  // so a button held over several ticks must be told apart from a key.
  field.SetDeactivationMode(3, "Bei Tastendruck oder Mausereignissen");
  testsupport::MouseButtons(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(AwaitTicks(field, 4));
  testsupport::MouseButtons(MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(field.Paused()) << "a held button is not a key either";

  // The smallest possible movement: from x = 400 to 401 with y unchanged.
  testsupport::MouseTo(start.x + 1, start.y);
  ASSERT_TRUE(PumpUntil([&] { return field.Paused() && VisibleFlakes(field) == 0; }, kHangLimitMs));
}

}  // namespace

namespace {

// Counts the reads of flake pictures and reads them as the program does.
class CountedPictureReads final : public snow::PictureFiles {
 public:
  // Counts the call before passing it on, so a failed read counts too; the result is handed back
  // unchanged.
  bool Read(imaging::PngReader& reader, const std::string& path) override {
    ++count;
    return snow::RealPictureFiles().Read(reader, path);
  }
  int count = 0;
};

TEST_F(SnowFieldTest, ChosenFilePictureIsReadOnceForAHundredFlakes) {
  sys::Settings().PutString("Flock", "FLC_NEU", "Aus der Datei");
  sys::Settings().PutString("Flock", "Datei", GLIMMERFALL_FIXTURES "/snow/ring_48x48.png");
  sys::Settings().PutString("Flock", "cnt", "100");
  CountedPictureReads reads;
  // The counter is declared before the field and so outlives it.
  snow::SnowField field{sys::Settings(), reads};
  field.Start();
  ASSERT_TRUE(FirstVisible(field, 100));
  EXPECT_EQ(reads.count, 1);
  // Compares addresses, not contents: all hundred flakes must point to one decoded picture rather
  // than hold equal copies.
  const imaging::PngReader* shared = field.FlakeAt(0)->Image();
  ASSERT_NE(shared, nullptr);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(field.FlakeAt(i)->Image(), shared) << i;
    EXPECT_EQ(field.FlakeAt(i)->SpriteWidth(), 48) << i;
  }
}

}  // namespace
