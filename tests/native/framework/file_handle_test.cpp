/*
 * Writes small files through the owning stream class and reads them back to see when the stream is
 * closed and by whom. Ownership passes along by move, and the bytes must arrive once the last
 * owner goes or is closed.
 */
#include "framework/core/file_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../net/current_folder.h"

namespace {

// Opens a second stream, so it sees just what has left the writer's buffer. A file that cannot be
// opened reads differently from an empty one.
std::string Read(const char* path) {
  fw::File file(path, "rb");
  std::string bytes;
  if (!file) return "(missing)";
  for (int c; (c = std::fgetc(file.Get())) != EOF;) bytes += static_cast<char>(c);
  return bytes;
}

// Buffered bytes reach the file when the owner goes, also after a move; a moved-from owner
// closes nothing.
TEST(FileHandle, ClosesOnceWhereTheStreamEndsUp) {
  testsupport::CurrentFolderScope folder;
  {
    fw::File first("a.txt", "wb");
    ASSERT_TRUE(first);
    std::fputs("eins", first.Get());
    fw::File second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(Read("a.txt"), "") << "still buffered while the owner lives";
    fw::File third;
    third = std::move(second);
    std::fputs("zwei", third.Get());
  }
  EXPECT_EQ(Read("a.txt"), "einszwei");
}

TEST(FileHandle, CloseTellsWhetherAnythingWasClosed) {
  testsupport::CurrentFolderScope folder;
  fw::File missing("Temp/none/x.txt", "rb");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Close());
  fw::File written("b.txt", "wb");
  std::fputs("x", written.Get());
  EXPECT_TRUE(written.Close());
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.Close()) << "a second close closes nothing";
  EXPECT_EQ(Read("b.txt"), "x");
}

}  // namespace
