// Auto-deactivation: the snow hides on keyboard or mouse activity and comes back after a
// chosen number of quiet seconds. Portable: the input samples and the clock are handed in.
#pragma once
#include <string>

namespace snow {

enum DeactivationMode {
  kDeactivationNone = 0,
  kDeactivationMouse = 1,
  kDeactivationKeys = 2,
  kDeactivationKeysOrMouse = 3,
};

constexpr int kDeactivationModeCount = 4;
// Entries of the mode list, in the order of DeactivationMode.
extern const char* const kDeactivationModeNames[kDeactivationModeCount];

constexpr int kDeactivationSecondsCount = 10;
// Number of entry i of the seconds list: 5, 15, 30, 45, 60, 90, 120, 150, 180, 210.
int DeactivationSecondsValue(int index);
// Text of entry i: the number formatted with "%d Sek ".
std::string DeactivationSecondsText(int index);
// Index of the entry with exactly this text; 0 (the first) when none has it.
int DeactivationSecondsIndex(const std::string& text);
// Index of the mode entry with exactly this text; 0 ("Keine") when none has it.
int DeactivationModeIndex(const std::string& text);
// atoi of an entry text, as the seconds are taken from the selected entry.
int SecondsOfEntry(const std::string& text);

// What the activity test reads from the system. A key code is "down" when the most
// significant bit of its asynchronous state is set.
class InputSource {
 public:
  virtual bool KeyDown(int virtualKey) = 0;
  // False when the position cannot be read; no movement is seen then.
  virtual bool Cursor(int& x, int& y) = 0;

 protected:
  ~InputSource() = default;
};

// The last sampled cursor position; (-100, -100) until the first sample.
struct CursorMemory {
  int x = -100;
  int y = -100;
};

// Keys 5..255 in ascending order (the mouse buttons 1..4 are not scanned), stopping at the
// first key down; then, only without a key, the cursor: a changed position is remembered
// and is activity unless it was the first sample.
bool ActivitySeen(int mode, InputSource& input, CursorMemory& cursor);

// The pause state shared by the worker and the page.
struct PauseState {
  int mode = kDeactivationNone;
  int seconds = 5;
  long long resumeTime = 0;  // 0: not paused; otherwise when the pause ends (seconds)
  bool Paused() const { return resumeTime >= 1; }
};

// What one tick must do after the activity test.
struct PauseStep {
  bool hideFlakes = false;    // activity while not yet paused
  bool holdFlakes = false;    // the tick moves no flake
  bool writeCountdown = false;
  char countdown[24] = {};    // the "%03d" text, when writeCountdown is set
};

// Text last written to the countdown label; empty at start.
struct CountdownMemory {
  char text[24] = {};
};

// Pause bookkeeping of one tick: activity starts or extends the pause; a quiet tick during
// a pause counts down and ends the pause once its time has come. No allocation.
PauseStep PauseTick(PauseState& state, bool activity, long long now, CountdownMemory& shown);

}  // namespace snow
