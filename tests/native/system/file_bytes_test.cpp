/*
 * Checks replacing and reading whole files as raw bytes. ReplaceFileBytes must leave exactly the
 * given bytes and must not touch a file that already holds them; ReadFileBytes must tell an empty
 * file from a missing one. The tests work on relative paths under Temp, inside a
 * CurrentFolderScope each opens first.
 */
#include "system/core/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../net/current_folder.h"

namespace {

namespace fs = std::filesystem;

// The length 17 is needed because the text holds a zero byte, where the constructor would
// otherwise stop. The line break would reveal a text-mode translation, and the 70000 further bytes
// make the file longer than 64 KiB.
const std::string kBytes = std::string("Zeile\r\nmit \0 Null", 17) + std::string(70000, 'x');

TEST(ReplaceFileBytes, LeavesTheFileHoldingExactlyTheNewBytes) {
  struct Case {
    const char* what;
    bool exists;
    std::string before;
    std::string after;
  };
  std::string lastByte = kBytes;
  lastByte.back() = 'y';
  std::string firstByte = kBytes;
  firstByte.front() = 'z';
  const std::vector<Case> cases = {
      {"missing file is created", false, "", kBytes},
      {"missing file is created also when empty", false, "", ""},
      {"same bytes", true, kBytes, kBytes},
      {"last byte differs", true, kBytes, lastByte},
      {"first byte differs", true, kBytes, firstByte},
      {"shorter: the old tail goes", true, kBytes, "kurz"},
      {"longer", true, "kurz", kBytes},
      {"emptied", true, kBytes, ""},
      {"one byte more", true, kBytes, kBytes + "!"},
      {"one byte less", true, kBytes, kBytes.substr(0, kBytes.size() - 1)},
  };
  testsupport::CurrentFolderScope folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "Temp/datei.bin";
    std::error_code error;
    // Each case starts without the file of the one before. The error_code form keeps a missing
    // file from throwing.
    fs::remove(path, error);
    if (c.exists) testsupport::WriteFile(path, c.before);
    EXPECT_TRUE(sys::ReplaceFileBytes(path, c.after));
    ASSERT_TRUE(testsupport::Exists(path));
    EXPECT_EQ(testsupport::ReadFile(path), c.after);
  }
}

TEST(ReplaceFileBytes, WritesOnlyWhenTheBytesDiffer) {
  testsupport::CurrentFolderScope folder;
  const std::string path = "Temp/seite.htm";
  testsupport::WriteFile(path, kBytes);
  // Set back an hour, so that a write shows in the time even if the clock is coarse.
  const auto old = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, old);

  EXPECT_TRUE(sys::ReplaceFileBytes(path, kBytes));
  EXPECT_EQ(fs::last_write_time(path), old);

  std::string changed = kBytes;
  // Same length, changed in the middle: comparing sizes or only the ends would miss it.
  changed[kBytes.size() / 2] = '#';
  EXPECT_TRUE(sys::ReplaceFileBytes(path, changed));
  EXPECT_NE(fs::last_write_time(path), old);
  EXPECT_EQ(testsupport::ReadFile(path), changed);
}

TEST(ReplaceFileBytes, UnwritablePathFails) {
  testsupport::CurrentFolderScope folder;
  // The missing parent folder is not created.
  EXPECT_FALSE(sys::ReplaceFileBytes("Temp/kein/ordner.bin", "x"));
  EXPECT_FALSE(sys::ReplaceFileBytes("Temp", "x"));  // a folder
}

TEST(ReadFileBytes, WholeFileOrFalse) {
  testsupport::CurrentFolderScope folder;
  // Filled beforehand, to show that a failed read empties the string.
  std::string bytes = "alt";
  EXPECT_FALSE(sys::ReadFileBytes("Temp/fehlt.bin", bytes));
  EXPECT_TRUE(bytes.empty());

  testsupport::WriteFile("Temp/da.bin", kBytes);
  ASSERT_TRUE(sys::ReadFileBytes("Temp/da.bin", bytes));
  EXPECT_EQ(bytes, kBytes);
  testsupport::WriteFile("Temp/leer.bin", "");
  // Only the result tells this from the missing file, since the bytes are empty both times.
  ASSERT_TRUE(sys::ReadFileBytes("Temp/leer.bin", bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
