// Checks one settings row against its line in a feature's table: where it is stored, its
// default and bounds, and that the store gives exactly that from an empty registry, clamps a
// stored value to the bounds (or takes it as it is without them) and reads an empty value as
// the default. The failure names the table line's key.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "system/core/memory_settings_backend.h"
#include "system/core/setting_rows.h"
#include "system/core/settings_values.h"

namespace testsupport {

struct IntRowLine {
  const sys::IntSetting& row;
  const char* section;
  const char* key;
  int def;
  int low;  // -1 and -1: not clamped
  int high;
};

struct TextRowLine {
  const sys::TextSetting& row;
  const char* section;
  const char* key;
  const char* def;
};

inline void ExpectRow(const IntRowLine& line) {
  SCOPED_TRACE(std::string(line.section) + "/" + line.key);
  EXPECT_STREQ(line.row.section, line.section);
  EXPECT_STREQ(line.row.key, line.key);
  EXPECT_EQ(line.row.def, line.def);
  EXPECT_EQ(line.row.low, line.low);
  EXPECT_EQ(line.row.high, line.high);
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  EXPECT_EQ(store.Get(line.row), line.def);
  store.PutString(line.section, line.key, "");
  EXPECT_EQ(store.Get(line.row), line.def);
  if (line.low != -1 && line.high != -1) {
    store.PutInt(line.section, line.key, line.high + 1);
    EXPECT_EQ(store.Get(line.row), line.high);
    store.PutInt(line.section, line.key, line.low - 1);
    EXPECT_EQ(store.Get(line.row), line.low);
  } else {
    store.PutInt(line.section, line.key, -123456);
    EXPECT_EQ(store.Get(line.row), -123456);
  }
}

inline void ExpectRow(const TextRowLine& line) {
  SCOPED_TRACE(std::string(line.section) + "/" + line.key);
  EXPECT_STREQ(line.row.section, line.section);
  EXPECT_STREQ(line.row.key, line.key);
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  EXPECT_EQ(store.Get(line.row), line.def);
  store.PutString(line.section, line.key, "");
  EXPECT_EQ(store.Get(line.row), line.def);
  store.PutString(line.section, line.key, "gespeichert");
  EXPECT_EQ(store.Get(line.row), "gespeichert");
}

}  // namespace testsupport
