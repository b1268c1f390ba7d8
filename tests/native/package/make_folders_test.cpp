/*
 * Checks which folders MakeFolders creates, and in which order, with a target that records each
 * creation in memory, and how runs of backslashes are shortened.
 */
#include <gtest/gtest.h>

#include "package/core/make_folders.h"
#include "package_fixture.h"

namespace {

// The true marks the last part as a file, so a.jpg gets no folder; C:\Ziel exists already and is
// not created again.
TEST(MakeFolders, CreatesEveryFolderOfAFilePath) {
  packagetest::MemoryTarget t;
  t.folders.insert("C:\\Ziel");
  package::MakeFolders("C:\\Ziel\\Angepasst\\Bilder\\a.jpg", true, t);
  EXPECT_EQ(t.created, (std::vector<std::string>{"C:\\Ziel\\Angepasst", "C:\\Ziel\\Angepasst\\Bilder"}));
}

TEST(MakeFolders, FolderPathsAndSlashes) {
  packagetest::MemoryTarget t;
  package::MakeFolders("T/glimfall_tmp", false, t);
  EXPECT_EQ(t.created, (std::vector<std::string>{"T", "T\\glimfall_tmp"}));
}

TEST(MakeFolders, ExistingPathDoesNothing) {
  packagetest::MemoryTarget t;
  t.files["C:\\a\\b.txt"] = "";
  package::MakeFolders("C:\\a\\b.txt", true, t);
  EXPECT_TRUE(t.created.empty());
}

TEST(MakeFolders, LongPathsAreCut) {
  packagetest::MemoryTarget t;
  const std::string path = std::string(600, 'a') + "\\b";
  package::MakeFolders(path, false, t);
  // The cut falls inside the 600 letters, so the separator and "b" are lost and one folder
  // remains.
  ASSERT_EQ(t.created.size(), 1u);
  EXPECT_EQ(t.created[0].size(), package::kMaxFolderPath);
}

TEST(CollapseBackslashes, OnceOrRepeated) {
  // A single pass turns four backslashes into two; repeating it leaves one.
  EXPECT_EQ(package::CollapseBackslashes("C:\\\\\\\\a", false), "C:\\\\a");
  EXPECT_EQ(package::CollapseBackslashes("C:\\\\\\\\a", true), "C:\\a");
  EXPECT_EQ(package::CollapseBackslashes("C:\\a\\b", true), "C:\\a\\b");
}

}  // namespace
