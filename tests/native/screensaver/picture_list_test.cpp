/*
 * Checks how the slideshow's picture list is put together from stored settings, and the small
 * helpers around it. BuildPictureList takes downloaded pictures first, then the user's own, then
 * those of a folder, and asks two callbacks which files exist and what a folder holds. The other
 * tests cover file names and captions, the blending of a picture with its frame, and moving
 * selected rows in a list.
 */
#include "screensaver/core/picture_list.h"

#include <gtest/gtest.h>

#include <set>

#include "screensaver/core/frame_mask.h"
#include "screensaver/core/picture_rows.h"
#include "system/core/memory_settings_backend.h"
#include "system/core/settings_values.h"

namespace {

using screensaver::PictureEntry;

// Stands in for registry and disk: settings live in memory, existing_ decides which paths exist,
// and folderFiles_ is the listing returned for whatever folder is asked for.
class PictureListTest : public ::testing::Test {
 protected:
  std::vector<PictureEntry> Build() {
    return screensaver::BuildPictureList(
        values_, [this](const std::string& p) { return existing_.count(p) != 0; },
        [this](const std::string& folder) {
          // Recorded so that a test can prove which folders were listed, or that none was.
          listed_.push_back(folder);
          return folderFiles_;
        });
  }
  // Must stay declared before values_, which is constructed from it.
  sys::MemorySettingsBackend backend_;
  sys::SettingsValues values_{backend_, "Software\\Test", "test.ini"};
  std::set<std::string> existing_;
  std::vector<std::string> folderFiles_;
  std::vector<std::string> listed_;
};

// A stored count of 1 is a special case that reads keys 1 to 32. Bild0 and Bild33 are stored and
// exist too, so their absence shows both ends of the range. As the list begins with key 1, Bild5
// sits at index 4.
TEST_F(PictureListTest, DownloadedCountOfOneMeansKeysOneToThirtyTwo) {
  values_.PutInt("Download", "Bilder", 1);
  for (int i = 0; i <= 33; ++i) {
    const std::string path = "C:\\d\\" + std::to_string(i) + ".jpg";
    values_.PutString("DownloadPath", "Bild" + std::to_string(i), path);
    existing_.insert(path);
  }
  values_.PutString("BilderInfo", "Bild5", "Funf");
  const std::vector<PictureEntry> list = Build();
  ASSERT_EQ(list.size(), 32u);
  EXPECT_EQ(list.front().path, "C:\\d\\1.jpg");
  EXPECT_EQ(list.back().path, "C:\\d\\32.jpg");
  EXPECT_EQ(list[4], (PictureEntry{"C:\\d\\5.jpg", "Funf"}));
}

TEST_F(PictureListTest, DownloadedThenOwnMissingAndEmptyLeftOut) {
  values_.PutInt("Download", "Bilder", 3);  // keys 1 and 2
  values_.PutString("DownloadPath", "Bild1", "C:\\d\\gone.jpg");
  values_.PutString("DownloadPath", "Bild2", "C:\\d\\two.jpg");
  // Own pictures are numbered from 0, so a count of 4 reads Bild0 to Bild3, whereas the downloaded
  // ones start at 1.
  values_.PutInt("BSS", "Bilder", 4);
  values_.PutString("BS", "Bild0", "C:\\p\\a.jpg");
  values_.PutString("BSTXT", "Bild0", "Alpha");
  values_.PutString("BS", "Bild1", "");
  values_.PutString("BS", "Bild2", "C:\\p\\missing.jpg");
  values_.PutString("BS", "Bild3", "C:\\p\\c.png");
  values_.PutString("BS", "Bild4", "C:\\p\\beyond.png");  // beyond the count: not read
  existing_ = {"C:\\d\\two.jpg", "C:\\p\\a.jpg", "C:\\p\\c.png", "C:\\p\\beyond.png"};
  const std::vector<PictureEntry> expected = {
      {"C:\\d\\two.jpg", ""}, {"C:\\p\\a.jpg", "Alpha"}, {"C:\\p\\c.png", ""}};
  EXPECT_EQ(Build(), expected);
  EXPECT_TRUE(listed_.empty()) << "no folder without UseImgFolder";
}

// The extension is matched in any case, so "b.JPG" is kept, and the listing is sorted rather than
// taken in its given order. The stored folder already ends in a backslash; joining must not add a
// second, or the paths would not be found in existing_.
TEST_F(PictureListTest, FolderPicturesFollowSortedWithoutCaptions) {
  values_.PutInt("BSS", "Bilder", 1);
  values_.PutString("BS", "Bild0", "C:\\p\\own.jpg");
  values_.PutInt("BSS", "UseImgFolder", 1);
  values_.PutString("BSS", "ImgFolder", "C:\\Fotos\\");
  folderFiles_ = {"b.JPG", "notes.txt", "A.png", "c.jpeg", "d.gif", "e.bmp", "f.tif", "png", ".gif"};
  existing_ = {"C:\\p\\own.jpg", "C:\\Fotos\\A.png", "C:\\Fotos\\b.JPG", "C:\\Fotos\\c.jpeg", "C:\\Fotos\\d.gif",
               "C:\\Fotos\\e.bmp"};
  const std::vector<PictureEntry> expected = {{"C:\\p\\own.jpg", ""},     {"C:\\Fotos\\A.png", ""},
                                              {"C:\\Fotos\\b.JPG", ""},   {"C:\\Fotos\\c.jpeg", ""},
                                              {"C:\\Fotos\\d.gif", ""},   {"C:\\Fotos\\e.bmp", ""}};
  EXPECT_EQ(Build(), expected);
  EXPECT_EQ(listed_, std::vector<std::string>{"C:\\Fotos\\"});
}

// The caption is cut at the last dot, so "Urlaub.2008.jpg" keeps its year. In
// ReduceDoubledBackslashes a run of three shrinks to one, but a pair at the very start stays,
// since it marks a network path.
TEST(PictureTexts, NamesCaptionsCountsAndPaths) {
  EXPECT_EQ(screensaver::CaptionFromFileName("Urlaub.2008.jpg"), "Urlaub.2008");
  EXPECT_EQ(screensaver::CaptionFromFileName("ohne"), "ohne");
  EXPECT_EQ(screensaver::FileNameOf("C:\\Bilder\\Urlaub.2008.jpg"), "Urlaub.2008.jpg");
  EXPECT_EQ(screensaver::FileNameOf("C:\\Bilder\\"), "");
  EXPECT_EQ(screensaver::CountLabel(0), "0 Bilder");
  EXPECT_EQ(screensaver::CountLabel(1), "1 Bild");
  EXPECT_EQ(screensaver::CountLabel(3), "3 Bilder");
  EXPECT_EQ(screensaver::JoinPath("C:\\F", "a.jpg"), "C:\\F\\a.jpg");
  EXPECT_EQ(screensaver::ReduceDoubledBackslashes("C:\\\\Users\\x\\\\\\Glimmerfall.scr"),
            "C:\\Users\\x\\Glimmerfall.scr");
  EXPECT_EQ(screensaver::ReduceDoubledBackslashes("\\\\server\\home\\\\Glimmerfall.scr"),
            "\\\\server\\home\\Glimmerfall.scr");
}

// Each colour becomes colour * frame alpha / 256, rounded down: 100 * 255 / 256 gives 99 and 200 *
// 128 / 256 gives 100. Even a full alpha of 255 therefore darkens slightly. The result takes its
// alpha from the frame, and the frame's own colours (1, 2, 3) have no effect.
TEST(FrameMask, ColoursScaledBy256AlphaTaken) {
  std::uint8_t picture[] = {255, 100, 10, 0, 200, 200, 200, 255, 9, 9, 9, 9};
  const std::uint8_t frame[] = {0, 0, 0, 255, 1, 2, 3, 128, 0, 0, 0, 0};
  screensaver::ApplyFrameMask(picture, frame, 3);
  const std::uint8_t expected[] = {254, 99, 9, 255, 100, 100, 100, 128, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(picture[i], expected[i]) << i;
}

// Writes the rows as one letter each, a capital for a selected row; Rows() does the reverse.
std::string Order(const std::vector<screensaver::PictureRow>& rows) {
  std::string s;
  for (const auto& r : rows) s += r.selected ? static_cast<char>(r.path[0] - 'a' + 'A') : r.path[0];
  return s;
}

std::vector<screensaver::PictureRow> Rows(const std::string& spec) {
  std::vector<screensaver::PictureRow> rows;
  for (char c : spec) {
    const bool selected = c >= 'A' && c <= 'Z';
    rows.push_back({"", "", std::string(1, selected ? static_cast<char>(c - 'A' + 'a') : c), selected});
  }
  return rows;
}

// Neighbouring selected rows move as a block, so "aBCd" becomes "BCad" going up. A selected row
// already at the edge stays, and others still close up to it: in "AbC" the A cannot rise, but C
// passes b.
TEST(PictureRows, MovesAndSelectionAfterDelete) {
  const struct {
    const char* before;
    const char* up;
    const char* down;
  } cases[] = {
      {"abCd", "aCbd", "abdC"},
      {"aBCd", "BCad", "adBC"},
      {"ABcd", "ABcd", "cABd"},
      {"abCD", "aCDb", "abCD"},
      {"AbC", "ACb", "bAC"},
      {"abc", "abc", "abc"},
  };
  for (const auto& c : cases) {
    auto up = Rows(c.before);
    screensaver::MoveSelectedUp(up);
    EXPECT_EQ(Order(up), c.up) << c.before;
    auto down = Rows(c.before);
    screensaver::MoveSelectedDown(down);
    EXPECT_EQ(Order(down), c.down) << c.before;
  }
  // The first argument is the deleted index, the second the number of rows left. The index stays
  // unless it now lies past the end, and -1 means nothing is left to select.
  EXPECT_EQ(screensaver::SelectionAfterDelete(2, 2), 1) << "the last of three deleted";
  EXPECT_EQ(screensaver::SelectionAfterDelete(0, 2), 0);
  EXPECT_EQ(screensaver::SelectionAfterDelete(1, 0), -1);
}

}  // namespace
