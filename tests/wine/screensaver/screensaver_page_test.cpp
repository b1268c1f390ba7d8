// The screensaver page: the picture list, its toolbar and the options it stores.
#include "screensaver/screensaver_page.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "res/screensaver_ids.h"
#include "screensaver/core/slideshow_rules.h"
#include "screensaver/saver_test_support.h"
#include "screensaver/slideshow.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/test_ids.h"
#include "system/settings_store.h"

namespace {

// The page is tested against the settings store: a test stores rows or options, opens the page,
// sends it the messages a user's actions would cause, and then reads back both the controls and
// the store. The number of pictures is stored under Bilder, while paths and captions lie in two
// sections under the same keys, Bild0, Bild1 and so on. Stored values have to be in place before
// the page is created, because it fills its controls then.
std::string Fixture(const char* name) { return std::string(GLIMMERFALL_FIXTURES) + "\\screensaver\\" + name; }

class SaverPage : public ::testing::Test {
 protected:
  // Kept apart from the fixture's construction so that a test can store its rows first.
  void Open() {
    ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
    ASSERT_TRUE(page.Create(parent.Hwnd()));
  }
  void StoreRows(int n) {
    sys::Settings().PutInt("BSS", "Bilder", n);
    for (int i = 0; i < n; ++i) {
      const std::string key = "Bild" + std::to_string(i);
      sys::Settings().PutString("BS", key, "C:\\Bilder\\b" + std::to_string(i) + ".jpg");
      sys::Settings().PutString("BSTXT", key, "Text " + std::to_string(i));
    }
  }
  // The id travels in the low word and the notification code in the high word; code 0 is what a
  // menu or toolbar command sends.
  void Command(int id, int code = 0) {
    ::SendMessageA(page.Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0);
  }
  // Row -1 addresses the whole list, so the first message clears any earlier selection. The
  // selection mark is moved too, so that it agrees with the selected row.
  void Select(int row) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    ::SendMessageA(page.List(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    ::SendMessageA(page.List(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    ::SendMessageA(page.List(), LVM_SETSELECTIONMARK, 0, row);
  }
  // Gives the first selected row, or -1 if there is none.
  int Selected() {
    return static_cast<int>(::SendMessageA(page.List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  std::string Stored(const char* section, int i) {
    return sys::Settings().GetString(section, "Bild" + std::to_string(i), "");
  }

  // The order matters: the sandbox is set up before the page receives the settings, and as the
  // first member it is destroyed last, after the page and its parent.
  testsupport::SettingsSandbox sandbox;
  fw::Dialog parent;
  screensaver::ScreensaverPage page{sys::Settings()};
};

TEST_F(SaverPage, StartsWithColumnsToolbarIntervalsAndDefaults) {
  StoreRows(2);
  sys::Settings().PutString("BS", "Bild1", "C:\\Bilder\\");  // no file name: not listed
  Open();
  EXPECT_EQ(page.RowCount(), 1);
  EXPECT_EQ(page.ItemText(IDE_SAVER_CAPTION), "Text 0") << "the first row is selected";
  EXPECT_EQ(page.ItemText(IDT_SAVER_COUNT), "1 Bild");
  HWND header = reinterpret_cast<HWND>(::SendMessageA(page.List(), LVM_GETHEADER, 0, 0));
  EXPECT_EQ(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  ASSERT_TRUE(page.Toolbar());
  // Toolbars count separators as buttons: five commands and the separator, which has id 0 in the
  // table below, make six.
  EXPECT_EQ(::SendMessageA(page.Toolbar(), TB_BUTTONCOUNT, 0, 0), 6);
  const int commands[] = {IDM_FILE_NEW, IDM_SAVER_MOVE_UP, IDM_EDIT_CLEAR, IDM_SAVER_MOVE_DOWN, 0, IDM_HELP};
  for (int i = 0; i < 6; ++i) {
    TBBUTTON b{};
    ::SendMessageA(page.Toolbar(), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.idCommand, commands[i]) << i;
  }
  HWND interval = page.Item(IDC_SAVER_INTERVAL);
  ASSERT_EQ(::SendMessageA(interval, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(::SendMessageA(interval, CB_GETCURSEL, 0, 0), 2);
  char text[64] = {};
  ::SendMessageA(interval, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Bildertausch alle 120 Sek");
  EXPECT_TRUE(::IsDlgButtonChecked(page.Hwnd(), IDX_SAVER_CLOCK));
  EXPECT_TRUE(::IsDlgButtonChecked(page.Hwnd(), IDX_SAVER_FRAME));
  EXPECT_FALSE(::IsDlgButtonChecked(page.Hwnd(), IDX_SAVER_TICKER));
  EXPECT_FALSE(::IsWindowEnabled(page.Item(IDE_SAVER_FOLDER)));
}

TEST_F(SaverPage, DroppingATextFileAndAJpegAddsOneRowAndSavesOnce) {
  Open();
  ::SendMessageA(page.Hwnd(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(savertest::MakeDrop({Fixture("notes.txt"), Fixture("photo.jpg")})), 0);
  EXPECT_EQ(page.RowCount(), 1);
  EXPECT_EQ(page.Saves(), 1);
  EXPECT_EQ(sys::Settings().GetInt("BSS", "Bilder", 0, -1, -1), 1);
  EXPECT_EQ(Stored("BS", 0), Fixture("photo.jpg"));
  // A dropped picture gets its file name without folder and extension as its caption.
  EXPECT_EQ(Stored("BSTXT", 0), "photo");
  EXPECT_EQ(page.ItemText(IDT_SAVER_COUNT), "1 Bild");

  ::SendMessageA(page.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(savertest::MakeDrop({Fixture("notes.txt")})), 0);
  EXPECT_EQ(page.Saves(), 1) << "nothing added, nothing saved";
}

TEST_F(SaverPage, DeletingTheLastOfThreeSelectsTheNewLast) {
  StoreRows(3);
  Open();
  Select(2);
  Command(IDM_EDIT_CLEAR);
  EXPECT_EQ(page.RowCount(), 2);
  // Row 2 no longer exists, so the selection falls back to row 1, the new last one.
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(page.ItemText(IDT_SAVER_COUNT), "2 Bilder");
  EXPECT_EQ(sys::Settings().GetInt("BSS", "Bilder", 0, -1, -1), 2);
}

TEST_F(SaverPage, MovesAndCaptionEditsAreStored) {
  StoreRows(3);
  Open();
  Select(2);
  // The order becomes b0, b2, b1. Because the selection follows the row, the next command moves b2
  // back to the end, and the one after it finds nothing below to change places with.
  Command(IDM_SAVER_MOVE_UP);
  EXPECT_EQ(Stored("BS", 1), "C:\\Bilder\\b2.jpg");
  EXPECT_EQ(Stored("BS", 2), "C:\\Bilder\\b1.jpg");
  EXPECT_EQ(Selected(), 1) << "the selection moves with the row";
  Command(IDM_SAVER_MOVE_DOWN);
  Command(IDM_SAVER_MOVE_DOWN);  // already last: stays
  EXPECT_EQ(Stored("BS", 2), "C:\\Bilder\\b2.jpg");
  // The caption must travel with its path; if the paths alone were exchanged, b2 would have lost
  // its text on the way.
  EXPECT_EQ(Stored("BSTXT", 2), "Text 2");

  Select(0);
  EXPECT_EQ(page.ItemText(IDE_SAVER_CAPTION), "Text 0");
  ::SetWindowTextA(page.Item(IDE_SAVER_CAPTION), "Am Meer");  // EN_UPDATE as when typing
  EXPECT_EQ(Stored("BSTXT", 0), "Am Meer");
}

TEST_F(SaverPage, AStoredIntervalOutsideTheListShowsTheNearestEntry) {
  ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
  // The list has six entries, 0 to 5: 9 is shown as 5 and -4 as 0, while 3 is valid and stays. A
  // new page is made for each pair because the stored value is read at creation.
  for (const auto& c : {std::pair<int, int>{9, 5}, {-4, 0}, {3, 3}}) {
    sys::Settings().PutInt("BSS", "Bildertausch", c.first);
    screensaver::ScreensaverPage shown{sys::Settings()};
    ASSERT_TRUE(shown.Create(parent.Hwnd()));
    EXPECT_EQ(::SendMessageA(shown.Item(IDC_SAVER_INTERVAL), CB_GETCURSEL, 0, 0), c.second) << c.first;
    // The default of -5 differs from the three stored values, so a missing entry could not pass
    // for an untouched one.
    EXPECT_EQ(sys::Settings().GetInt("BSS", "Bildertausch", -5, -1, -1), c.first) << "nothing written at start";
    screensaver::Slideshow slideshow{sys::Settings()};
    slideshow.ReadOptions();
    // The slideshow reads the same stored value by itself and must arrive at the same entry, or it
    // would run at another interval than the page shows.
    EXPECT_EQ(slideshow.Bildertausch(), c.second) << c.first;
    EXPECT_EQ(slideshow.Interval(), screensaver::IntervalMs(c.second)) << c.first;
  }
}

TEST_F(SaverPage, OptionsAndIntervalAreWrittenAtOnce) {
  Open();
  HWND interval = page.Item(IDC_SAVER_INTERVAL);
  ::SendMessageA(interval, CB_SETCURSEL, 0, 0);
  // CB_SETCURSEL sends the parent no notification, so the one a user's choice would cause is sent
  // by hand.
  Command(IDC_SAVER_INTERVAL, CBN_SELENDOK);
  EXPECT_EQ(sys::Settings().GetInt("BSS", "Bildertausch", -5, -1, -1), 0) << "Kein Bilder";
  const struct {
    int id;
    const char* section;
    const char* key;
    // The value expected after one click: boxes that start checked store 0, the others 1.
    int after;
  } cases[] = {{IDX_SAVER_CLOCK, "BSS", "bs_uhr", 0},        {IDX_SAVER_FLAKES, "BSS", "bs_flock", 0},
               {IDX_SAVER_RANDOM, "BSS", "bs_bg_img", 0},    {IDX_SAVER_CAPTIONS, "BS", "Bildinfo", 1},
               {IDX_SAVER_FRAME, "BSS", "bs_bg_img_rahmen", 0}, {IDX_SAVER_TICKER, "BSS", "bs_ticker", 1},
               {IDX_SAVER_FOLDER, "BSS", "UseImgFolder", 1}};
  for (const auto& c : cases) {
    ::SendMessageA(page.Item(c.id), BM_CLICK, 0, 0);
    // Read directly after the click, with no closing or saving step between. The default of -5
    // shows up a key that was never written.
    EXPECT_EQ(sys::Settings().GetInt(c.section, c.key, -5, -1, -1), c.after) << c.key;
  }
}

}  // namespace
