/*
 * Checks when keyboard or mouse activity pauses the flakes and how the pause counts down.
 * ActivitySeen reads an InputSource and compares the cursor with the last position kept in
 * CursorMemory. PauseTick takes such a yes or no together with the current second, updates
 * PauseState and tells the caller whether to hide or hold flakes and rewrite the label.
 * ScriptedInput replaces the real devices, and times are passed in as plain numbers, so no test
 * waits.
 */
#include "snow/core/deactivation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Scripted input: the keys held down, the cursor positions of successive samples.
class ScriptedInput : public snow::InputSource {
 public:
  std::set<int> down;
  std::vector<std::pair<int, int>> positions;
  size_t next = 0;
  // Every key code asked for, in order, so a test can see where the scan began and stopped.
  std::vector<int> scanned;

  bool KeyDown(int key) override {
    scanned.push_back(key);
    return down.count(key) != 0;
  }
  bool Cursor(int& x, int& y) override {
    // Once the positions are used up the read fails and leaves x and y alone, which also serves
    // the rows that script no cursor.
    if (next >= positions.size()) return false;
    x = positions[next].first;
    y = positions[next].second;
    ++next;
    return true;
  }
};

// Each entry ends in a blank that belongs to the text, and the lookup compares it exactly. Turning
// an entry back into seconds must agree with the value table at the same index.
TEST(DeactivationLists, SecondsEntriesAndLookup) {
  const char* expected[] = {"5 Sek ",  "15 Sek ",  "30 Sek ",  "45 Sek ",  "60 Sek ",
                            "90 Sek ", "120 Sek ", "150 Sek ", "180 Sek ", "210 Sek "};
  for (int i = 0; i < snow::kDeactivationSecondsCount; ++i) {
    EXPECT_EQ(snow::DeactivationSecondsText(i), expected[i]) << i;
    EXPECT_EQ(snow::DeactivationSecondsIndex(expected[i]), i);
    EXPECT_EQ(snow::SecondsOfEntry(expected[i]), snow::DeactivationSecondsValue(i));
  }
  // The stored default "15 " matches no entry, so the first (5 seconds) applies.
  EXPECT_EQ(snow::DeactivationSecondsIndex("15 "), 0);
  EXPECT_EQ(snow::DeactivationSecondsIndex(""), 0);
}

// Text that differs in case or by a trailing blank matches nothing and falls back to mode 0, which
// detects no activity.
TEST(DeactivationLists, ModeLookupByExactText) {
  struct Row { const char* text; int mode; } rows[] = {
      {"Keine", 0}, {"Bei Mausereignissen", 1}, {"Bei Tastendruck", 2},
      {"Bei Tastendruck oder Mausereignissen", 3}, {"", 0}, {"bei tastendruck", 0}, {"Bei Tastendruck ", 0}};
  for (const Row& r : rows) EXPECT_EQ(snow::DeactivationModeIndex(r.text), r.mode) << '"' << r.text << '"';
}

TEST(ActivityTest, KeysAndMouseByMode) {
  struct Row {
    int mode;
    std::set<int> down;
    std::vector<std::pair<int, int>> positions;  // last position first, then this sample
    bool activity;
    const char* what;
  } rows[] = {
      {0, {65}, {{10, 10}, {11, 10}}, false, "mode Keine sees nothing"},
      {2, {65}, {}, true, "a key in key mode"},
      {2, {1, 2, 3, 4}, {}, false, "mouse buttons are not keys"},
      {2, {5}, {}, true, "extra mouse button 5 counts as a key"},
      {2, {6}, {}, true, "extra mouse button 6 counts as a key"},
      {2, {255}, {}, true, "the last code is scanned"},
      {2, {}, {{10, 10}, {11, 10}}, false, "movement in key mode"},
      {1, {65}, {{10, 10}, {10, 10}}, false, "a key in mouse mode"},
      {1, {}, {{10, 10}, {11, 10}}, true, "one pixel of movement"},
      {1, {}, {{10, 10}, {10, 11}}, true, "one pixel down"},
      {1, {1, 2, 4}, {{10, 10}, {10, 10}}, false, "buttons without movement"},
      {3, {65}, {{10, 10}, {10, 10}}, true, "a key in the combined mode"},
      {3, {}, {{10, 10}, {12, 10}}, true, "movement in the combined mode"},
  };
  for (const Row& r : rows) {
    ScriptedInput input;
    input.down = r.down;
    input.positions = r.positions;
    snow::CursorMemory cursor;
    // The priming call uses mouse mode whatever the row's mode is, because that mode reads the
    // cursor. Without it the row's own call would be the first sample and could not report
    // movement.
    if (!r.positions.empty()) {
      // The first sample only records the position.
      snow::ActivitySeen(snow::kDeactivationMouse, input, cursor);
    }
    EXPECT_EQ(snow::ActivitySeen(r.mode, input, cursor), r.activity) << r.what;
  }
}

TEST(ActivityTest, FirstSampleOnlyRecordsTheCursor) {
  ScriptedInput input;
  input.positions = {{300, 200}, {301, 200}};
  snow::CursorMemory cursor;
  EXPECT_FALSE(snow::ActivitySeen(snow::kDeactivationMouse, input, cursor));
  EXPECT_EQ(cursor.x, 300);
  EXPECT_TRUE(snow::ActivitySeen(snow::kDeactivationMouse, input, cursor));
  EXPECT_EQ(cursor.x, 301);
}

// Codes are tried upwards from 5, which leaves out the mouse buttons 1 to 4. The scan ends at 40,
// so 90 is never asked for.
TEST(ActivityTest, KeyScanStopsAtTheFirstKeyDown) {
  ScriptedInput input;
  input.down = {40, 90};
  snow::CursorMemory cursor;
  input.positions = {{1, 1}};
  EXPECT_TRUE(snow::ActivitySeen(snow::kDeactivationKeysOrMouse, input, cursor));
  ASSERT_FALSE(input.scanned.empty());
  EXPECT_EQ(input.scanned.front(), 5);
  EXPECT_EQ(input.scanned.back(), 40);
  EXPECT_EQ(input.next, 0u) << "the cursor is not read after a key";
}

// Each activity sets the resume time to now plus the pause length: 1000 + 15 = 1015, then 1004 +
// 15 = 1019. Hiding is requested just on the change from running to paused.
TEST(PauseTick, ActivityHidesOnceAndExtends) {
  snow::PauseState state;
  state.seconds = 15;
  snow::CountdownMemory shown;
  snow::PauseStep s = snow::PauseTick(state, true, 1000, shown);
  EXPECT_TRUE(s.hideFlakes);
  EXPECT_TRUE(s.holdFlakes);
  EXPECT_EQ(state.resumeTime, 1015);
  s = snow::PauseTick(state, true, 1004, shown);
  EXPECT_FALSE(s.hideFlakes) << "already paused: nothing to hide";
  EXPECT_EQ(state.resumeTime, 1019);
  EXPECT_FALSE(s.writeCountdown);
}

TEST(PauseTick, CountdownWritesOnlyChangesAndEndsAtZero) {
  snow::PauseState state;
  state.seconds = 5;
  snow::CountdownMemory shown;
  snow::PauseTick(state, true, 100, shown);
  // The pause begun at 100 ends at 105, and the label shows the difference in three digits. A
  // second tick at 100 writes nothing because the text is the same. At 105 the state is no longer
  // paused, yet that tick still holds the flakes; they are released by the next one.
  struct Row { long long now; bool write; const char* text; bool pausedAfter; } rows[] = {
      {100, true, "005", true}, {100, false, "005", true}, {101, true, "004", true},
      {104, true, "001", true}, {105, true, "000", false},
  };
  for (const Row& r : rows) {
    snow::PauseStep s = snow::PauseTick(state, false, r.now, shown);
    EXPECT_TRUE(s.holdFlakes) << r.now;
    EXPECT_EQ(s.writeCountdown, r.write) << r.now;
    EXPECT_STREQ(shown.text, r.text) << r.now;
    EXPECT_EQ(state.Paused(), r.pausedAfter) << r.now;
  }
  // Running again: the flakes move and the label keeps its text.
  snow::PauseStep s = snow::PauseTick(state, false, 106, shown);
  EXPECT_FALSE(s.holdFlakes);
  EXPECT_FALSE(s.writeCountdown);
  EXPECT_STREQ(shown.text, "000");
}

// If no tick falls on the resume time itself, the difference turns negative: 200 - 202 is written
// as "-02", the sign taking one of the three places. The pause must end here too, so the check
// cannot wait for exactly zero.
TEST(PauseTick, LateTickShowsANegativeCountdown) {
  snow::PauseState state;
  state.resumeTime = 200;
  snow::CountdownMemory shown;
  snow::PauseStep s = snow::PauseTick(state, false, 202, shown);
  EXPECT_TRUE(s.writeCountdown);
  EXPECT_STREQ(s.countdown, "-02");
  EXPECT_FALSE(state.Paused());
}

}  // namespace
