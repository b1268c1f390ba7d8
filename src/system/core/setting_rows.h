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

// Settings whose key is made at run time (one per picture, per file, per news source): the
// section, default and bounds are fixed, the caller gives the key.
struct IntSettingGroup {
  const char* section;
  int def;
  int low;
  int high;
};

struct TextSettingGroup {
  const char* section;
  const char* def;
};

// Where a value is kept, for code that copies values as text whatever they hold (a package
// carries the sender's values so).
struct SettingKey {
  const char* section;
  const char* key;
};

template <class Row>
constexpr SettingKey KeyOf(const Row& row) {
  return SettingKey{row.section, row.key};
}

}  // namespace sys
