// One stored setting as a row: its section, key, default and bounds. Subsystems declare their
// settings as such rows in one place, and every reader and writer goes through them.
#pragma once

namespace sys {

// An integer; `low`/`high` clamp what is read unless one of them is -1.
struct IntSetting {
  const char* section;
  const char* key;
  int def;
  int low;
  int high;
};

// A text; empty or missing values read as `def`.
struct TextSetting {
  const char* section;
  const char* key;
  const char* def;
};

}  // namespace sys
