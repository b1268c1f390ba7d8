// A settings batch over the in-memory backend: the registry at once, the mirror once per
// section at Commit, later writes winning.
#include "system/core/settings_batch.h"

#include <gtest/gtest.h>

#include "system/core/memory_settings_backend.h"

namespace {

const char* const kPath = "Software\\Brightmoor\\Glimmerfall";
const char* const kMirror = "Glimmerfall.ini";

struct Write {
  const char* section;
  const char* key;
  const char* value;
};

TEST(SettingsBatch, RegistryAtOnceMirrorOncePerSectionAtCommit) {
  struct Case {
    const char* name;
    std::vector<Write> writes;
    std::vector<Write> expected;  // what reads give afterwards, registry and mirror alike
    int mirrorWrites;
  } cases[] = {
      {"interleaved sections",
       {{"BS", "Bild0", "a.jpg"}, {"BSTXT", "Bild0", "A"}, {"BS", "Bild1", "b.jpg"}, {"BSTXT", "Bild1", "B"}},
       {{"BS", "Bild0", "a.jpg"}, {"BSTXT", "Bild0", "A"}, {"BS", "Bild1", "b.jpg"}, {"BSTXT", "Bild1", "B"}},
       2},
      {"last write wins, also in another case",
       {{"Flock", "time", "45"}, {"Flock", "cnt", "12"}, {"flock", "TIME", "30"}, {"Flock", "cnt", "10"}},
       {{"Flock", "time", "30"}, {"Flock", "cnt", "10"}},
       1},
      {"empty values are values", {{"Start", "Logo", ""}, {"BSS", "Bilder", "0"}},
       {{"Start", "Logo", ""}, {"BSS", "Bilder", "0"}}, 2},
  };
  for (const Case& c : cases) {
    sys::MemorySettingsBackend backend;
    sys::SettingsValues store(backend, kPath, kMirror);
    sys::SettingsBatch batch(store);
    for (const Write& w : c.writes) {
      batch.PutString(w.section, w.key, w.value);
      // Readable right after the put; the mirror waits for Commit.
      std::string stored = "(none)";
      EXPECT_TRUE(backend.ReadRegistryString(store.SectionKey(w.section), w.key, stored)) << c.name;
      EXPECT_EQ(stored, w.value) << c.name;
      EXPECT_FALSE(backend.HasIniString(kMirror, w.section, w.key)) << c.name;
    }
    EXPECT_EQ(backend.IniFileWrites(), 0) << c.name;
    EXPECT_TRUE(batch.Commit()) << c.name;
    EXPECT_EQ(backend.IniFileWrites(), c.mirrorWrites) << c.name;
    for (const Write& w : c.expected) {
      EXPECT_EQ(store.GetString(w.section, w.key, "(default)"), *w.value ? w.value : "(default)") << c.name;
      EXPECT_EQ(backend.ReadIniString(kMirror, w.section, w.key, "(none)"), w.value) << c.name;
    }
    // A second commit has nothing left to write.
    EXPECT_TRUE(batch.Commit()) << c.name;
    EXPECT_EQ(backend.IniFileWrites(), c.mirrorWrites) << c.name;
  }
}

TEST(SettingsBatch, EndCommitsAndFailuresAreThoseOfSingleWrites) {
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store(backend, kPath, kMirror);
  {
    sys::SettingsBatch batch(store);
    batch.PutInt("Uhr", "size", 200);
  }
  EXPECT_EQ(backend.ReadIniString(kMirror, "Uhr", "size", ""), "200");

  // A registry that refuses writes is ignored, as with PutString; a refused mirror fails Commit.
  backend.FailRegistryWrites(true);
  backend.FailIniWrites(true);
  sys::SettingsBatch failing(store);
  failing.PutString("Uhr", "x", "1");
  EXPECT_FALSE(backend.HasRegistryValue(store.SectionKey("Uhr"), "x"));
  EXPECT_FALSE(failing.Commit());
  backend.FailIniWrites(false);
  failing.PutString("Uhr", "y", "2");
  EXPECT_TRUE(failing.Commit());
  EXPECT_TRUE(backend.HasIniString(kMirror, "Uhr", "y"));

  // Without a registry path only the mirror is written.
  backend.FailRegistryWrites(false);
  sys::SettingsValues pathless(backend, "", kMirror);
  sys::SettingsBatch mirrorOnly(pathless);
  mirrorOnly.PutString("Werte", "a", "1");
  EXPECT_TRUE(mirrorOnly.Commit());
  EXPECT_FALSE(backend.HasRegistryValue("\\Werte", "a"));
  EXPECT_TRUE(backend.HasIniString(kMirror, "Werte", "a"));
}

}  // namespace
