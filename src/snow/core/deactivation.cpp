/*
 * Turns key and cursor samples into a pause with a countdown, and maps list texts to numbers and
 * back. The answer of ActivitySeen is what PauseTick takes as `activity`; the pause itself is just
 * an end time in PauseState. CursorMemory and CountdownMemory must outlive the tick, as each holds
 * what the next one compares with.
 */
#include "snow/core/deactivation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace snow {

const char* const kDeactivationModeNames[kDeactivationModeCount] = {
    "Keine", "Bei Mausereignissen", "Bei Tastendruck", "Bei Tastendruck oder Mausereignissen"};

int DeactivationSecondsValue(int index) {
  if (index <= 0) return 5;
  if (index <= 4) return index * 15;
  // Steps of 15 end at index 4 with 60; from there steps of 30, so index 5 gives (5 - 2) * 30 =
  // 90.
  return (index - 2) * 30;
}

std::string DeactivationSecondsText(int index) {
  char text[32];
  std::snprintf(text, sizeof text, "%d Sek ", DeactivationSecondsValue(index));
  return text;
}

int DeactivationSecondsIndex(const std::string& text) {
  for (int i = 0; i < kDeactivationSecondsCount; ++i)
    if (DeactivationSecondsText(i) == text) return i;
  return 0;
}

int DeactivationModeIndex(const std::string& text) {
  for (int i = 0; i < kDeactivationModeCount; ++i)
    if (text == kDeactivationModeNames[i]) return i;
  return 0;
}

int SecondsOfEntry(const std::string& text) { return std::atoi(text.c_str()); }

bool ActivitySeen(int mode, InputSource& input, CursorMemory& cursor) {
  if (mode == kDeactivationKeys || mode == kDeactivationKeysOrMouse) {
    for (int key = 5; key <= 255; ++key)
      if (input.KeyDown(key)) return true;
  }
  if (mode == kDeactivationMouse || mode == kDeactivationKeysOrMouse) {
    int x = 0, y = 0;
    if (!input.Cursor(x, y)) return false;
    if (x != cursor.x || y != cursor.y) {
      // Tested before the memory is overwritten; otherwise the first sample would count as a
      // movement away from (-100, -100).
      bool first = cursor.x == -100 && cursor.y == -100;
      cursor.x = x;
      cursor.y = y;
      return !first;
    }
  }
  return false;
}

PauseStep PauseTick(PauseState& state, bool activity, long long now, CountdownMemory& shown) {
  PauseStep step;
  if (activity) {
    // Must be read before resumeTime is set, which makes Paused() true.
    step.hideFlakes = !state.Paused();
    state.resumeTime = now + state.seconds;
    step.holdFlakes = true;
    return step;
  }
  if (!state.Paused()) return step;
  long long remaining = state.resumeTime - now;
  // With 5 seconds from 100 the pause ends at 105: that tick still writes "000" and holds the
  // flakes, and the next quiet one lets them move.
  if (remaining <= 0) state.resumeTime = 0;
  std::snprintf(step.countdown, sizeof step.countdown, "%03lld", remaining);
  if (std::strcmp(step.countdown, shown.text) != 0) {
    std::memcpy(shown.text, step.countdown, sizeof shown.text);
    step.writeCountdown = true;
  }
  step.holdFlakes = true;
  return step;
}

}  // namespace snow
