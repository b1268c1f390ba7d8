// The snow page on a real window over a started snow field: its lists, the sliders' mouse
// release, the check boxes.
#include <gtest/gtest.h>

#include <string>

#include "system/autostart.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/settings_store.h"
#include "res/snow_page_ids.h"
#include "snow/snow_input.h"
#include "snow/snow_page.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"

namespace {

using testsupport::kHangLimitMs;
using testsupport::Pump;
using testsupport::PumpUntil;

// Fixture with a real parent window and a page that works on field_. SetUp makes only the parent;
// a test calls Open once its stored settings are in place. The autostart entry is removed before
// and after each test, so no test depends on what another left behind.
class SnowPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::DisableAutostart(sys::ProgramName());
    // Never activated: Wine without a window manager takes two seconds to destroy an active
    // top-level window.
    parent_ = ::CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", "Seiten", WS_POPUP, 40, 40, 700, 320, nullptr, nullptr,
                                nullptr, nullptr);
    ::ShowWindow(parent_, SW_SHOWNA);
  }
  void TearDown() override {
    // The page goes first because it was built over field_ and its window was created under
    // parent_. The field is then stopped before the parent is destroyed.
    page_.reset();
    field_.Stop();
    ::DestroyWindow(parent_);
    sys::DisableAutostart(sys::ProgramName());
  }
  // Starts the field, creates the page and shows it. Settings or autostart values that a test
  // wants picked up must be written before this call.
  snow::SnowPage& Open() {
    field_.Start();
    page_.reset(new snow::SnowPage(field_));
    HWND hwnd = page_->Create(parent_);
    // These are EXPECT checks because the ASSERT macros return without a value and so do not
    // compile in a function that returns a reference.
    EXPECT_TRUE(hwnd);
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "pages are created hidden";
    ::ShowWindow(hwnd, SW_SHOW);
    return *page_;
  }
  HWND Item(int id) { return page_->Item(id); }
  int Items(int id) { return static_cast<int>(::SendMessageA(Item(id), CB_GETCOUNT, 0, 0)); }
  int Selected(int id) { return static_cast<int>(::SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
  // Reads an entry through the extended combo box message. The buffer starts zeroed, so a failed
  // read gives an empty string. An index of -1, which Selected returns when nothing is chosen,
  // addresses the edit part instead of a list entry.
  std::string ItemText(int id, int index) {
    char text[260] = {};
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(Item(id), CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  LRESULT DroppedWidth(int id) {
    // The extended combo box wraps an ordinary one, and the dropped width is asked of that inner
    // control.
    HWND combo = reinterpret_cast<HWND>(::SendMessageA(Item(id), CBEM_GETCOMBOCONTROL, 0, 0));
    return ::SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0);
  }
  // CB_SETCURSEL sends no notification to the parent, so the CBN_SELCHANGE that a user's choice
  // would cause is sent by hand. Both sends return only after they are handled, so a test can
  // check the results on its next line.
  void Choose(int id, int index) {
    ::SendMessageA(Item(id), CB_SETCURSEL, index, 0);
    ::SendMessageA(page_->Hwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
  }

  // Members are built in this order and destroyed in reverse: the sandbox exists before field_ is
  // given the settings and outlives both the field and the page.
  testsupport::SettingsSandbox sandbox_;
  HWND parent_ = nullptr;
  snow::SnowField field_{sys::Settings()};
  std::unique_ptr<snow::SnowPage> page_;
};

TEST_F(SnowPageTest, FillsEveryControlFromNothingStored) {
  snow::SnowPage& page = Open();
  // Expected state with nothing stored. Indexes count from zero, so the flake list's selection 3
  // is its fourth entry, "Flocke 4". The trailing space in "5 Sek " belongs to the entry's text.
  struct Row { int id; int items; int selected; const char* text; } rows[] = {
      {IDC_SNOW_FLAKE, 13, 3, "Flocke 4"},
      {IDC_SNOW_RUN, 2, 0, "An"},
      {IDC_SNOW_MOTION, 3, 0, "Schneefall"},
      {IDC_SNOW_DEAK_MODE, 4, 0, "Keine"},
      {IDC_SNOW_DEAK_SECONDS, 10, 0, "5 Sek "},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Items(r.id), r.items) << r.id;
    EXPECT_EQ(Selected(r.id), r.selected) << r.id;
    EXPECT_EQ(ItemText(r.id, Selected(r.id)), r.text) << r.id;
  }
  // Entry 12 is the last of the 13, after the entries for the built-in choices.
  EXPECT_EQ(ItemText(IDC_SNOW_FLAKE, 12), "Aus der Datei");
  EXPECT_GE(DroppedWidth(IDC_SNOW_DEAK_MODE), 200);
  EXPECT_GE(DroppedWidth(IDC_SNOW_DEAK_SECONDS), 75);
  EXPECT_EQ(ItemText(IDC_SNOW_DEAK_MODE, 3), "Bei Tastendruck oder Mausereignissen");
  EXPECT_EQ(ItemText(IDC_SNOW_DEAK_SECONDS, 9), "210 Sek ");
  EXPECT_EQ(page.ItemText(IDT_SNOW_COUNT), "15");
  EXPECT_EQ(page.ItemText(IDT_SNOW_SPEED), "20");
  EXPECT_EQ(::SendMessageA(Item(IDS_SNOW_COUNT), TBM_GETRANGEMIN, 0, 0), 3);
  EXPECT_EQ(::SendMessageA(Item(IDS_SNOW_COUNT), TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(::SendMessageA(Item(IDS_SNOW_SPEED), TBM_GETRANGEMIN, 0, 0), 10);
  EXPECT_EQ(::SendMessageA(Item(IDS_SNOW_SPEED), TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_TOPMOST), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_AUTOSTART), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(::IsWindowEnabled(Item(IDT_SNOW_COUNTDOWN)));
  EXPECT_TRUE(page.Field().Running()) << "the page shows a running snow";
}

TEST_F(SnowPageTest, DroppedListsAreWideEnoughForTheirLongestEntry) {
  Open();
  // Covers the five lists of the page, so a longer entry added to one of them fails here unless
  // its dropped width grows too.
  for (int id : {IDC_SNOW_FLAKE, IDC_SNOW_RUN, IDC_SNOW_MOTION, IDC_SNOW_DEAK_MODE, IDC_SNOW_DEAK_SECONDS}) {
    HWND combo = reinterpret_cast<HWND>(::SendMessageA(Item(id), CBEM_GETCOMBOCONTROL, 0, 0));
    ASSERT_TRUE(combo);
    HDC dc = ::GetDC(combo);
    // A fresh device context has the system font selected; measuring without the list's own font
    // would give widths that do not match what is drawn.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int i = 0; i < Items(id); ++i) {
      const std::string text = ItemText(id, i);
      SIZE size{};
      ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
      // Keeps the maximum over the entries. If the widest were 150 pixels and the scroll bar 17,
      // the list would have to drop at least 150 + 17 + 4 = 171 pixels wide.
      if (size.cx > widest) widest = size.cx;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(combo, dc);
    // The text, the list's own margins and a scroll bar.
    EXPECT_GE(DroppedWidth(id), widest + ::GetSystemMetrics(SM_CXVSCROLL) + 4) << id;
  }
}

TEST_F(SnowPageTest, StoredTextsSelectTheirEntriesOrTheFirst) {
  // "Regen" is not an entry of the motion list, so the page falls back to the first one,
  // "Schneefall", and mode 0. The other texts match an entry exactly, trailing space included, and
  // select it.
  sys::Settings().PutString("Flock", "fall_mode_str", "Regen");
  sys::Settings().PutString("Flock", "run_str", "Aus");
  sys::Settings().PutString("Flock", "deak_mode_str", "Bei Tastendruck");
  sys::Settings().PutString("Flock", "deak_mode_sek", "45 Sek ");
  sys::Settings().PutString("Flock", "FLC_NEU", "Glaskugel (32)");
  snow::SnowPage& page = Open();
  EXPECT_EQ(ItemText(IDC_SNOW_MOTION, Selected(IDC_SNOW_MOTION)), "Schneefall");
  EXPECT_EQ(page.Field().MotionMode(), 0);
  EXPECT_EQ(ItemText(IDC_SNOW_RUN, Selected(IDC_SNOW_RUN)), "Aus");
  EXPECT_EQ(page.Field().RunValue(), 1) << "the run applied is the stored integer";
  EXPECT_EQ(ItemText(IDC_SNOW_DEAK_MODE, Selected(IDC_SNOW_DEAK_MODE)), "Bei Tastendruck");
  EXPECT_EQ(page.Field().DeactivationMode(), 2);
  EXPECT_EQ(ItemText(IDC_SNOW_DEAK_SECONDS, Selected(IDC_SNOW_DEAK_SECONDS)), "45 Sek ");
  // The number in front of "Sek" is what reaches the field: "45 Sek " becomes 45.
  EXPECT_EQ(page.Field().DeactivationSeconds(), 45);
  EXPECT_EQ(ItemText(IDC_SNOW_FLAKE, Selected(IDC_SNOW_FLAKE)), "Glaskugel (32)");
}

TEST_F(SnowPageTest, CountSliderActsOnMouseReleaseOnly) {
  snow::SnowPage& page = Open();
  HWND slider = Item(IDS_SNOW_COUNT);
  // A keyboard-like change moves the thumb but changes nothing.
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 40);
  // Gives a wrongly triggered update time to arrive before the count is checked to be still 15.
  Pump(50);
  EXPECT_EQ(page.Field().Count(), 15);
  EXPECT_EQ(page.ItemText(IDT_SNOW_COUNT), "15");

  // Drag the thumb with the real mouse and let go.
  RECT thumb;
  ::SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // The middle of the thumb, in the slider's client coordinates. It has to be converted to screen
  // coordinates before MouseTo can use it.
  POINT p{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ::ClientToScreen(slider, &p);
  // Each step waits until the slider has taken the one before: the press takes the capture,
  // the move drags the thumb.
  testsupport::MouseTo(p.x, p.y);
  // Injected input arrives asynchronously. Pressing before the cursor is exactly on the thumb
  // could hit the channel, which moves the slider by a page instead of starting a drag.
  ASSERT_TRUE(PumpUntil(
      [&] {
        POINT at;
        return ::GetCursorPos(&at) && at.x == p.x && at.y == p.y;
      },
      kHangLimitMs));
  testsupport::MouseButtons(MOUSEEVENTF_LEFTDOWN);
  // GetCapture reports only windows of the calling thread, which is enough here because the test
  // thread itself created the page.
  ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == slider; }, kHangLimitMs));
  testsupport::MouseTo(p.x + 60, p.y);
  // The thumb was set to 40 before, so a larger position proves that the drag was taken.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageA(slider, TBM_GETPOS, 0, 0) > 40; }, kHangLimitMs));
  testsupport::MouseButtons(MOUSEEVENTF_LEFTUP);
  // The count leaves 15 only when the release has been handled, so this wait also covers the label
  // and the stored value checked below.
  ASSERT_TRUE(PumpUntil([&] { return page.Field().Count() != 15; }, kHangLimitMs));
  // How far 60 pixels move the thumb depends on the slider's width, so the position reached is
  // read back and the other values are compared with it.
  int pos = static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0));
  EXPECT_GT(pos, 40);
  EXPECT_EQ(page.Field().Count(), pos);
  EXPECT_EQ(page.ItemText(IDT_SNOW_COUNT), std::to_string(pos));
  EXPECT_EQ(sys::Settings().GetString("Flock", "cnt", ""), std::to_string(pos));
  // Counts the shown flake windows among all that the field uses; exactly as many as the slider's
  // position must be visible.
  int visible = 0;
  for (int i = 0; i < snow::kFlakesUsed; ++i) visible += ::IsWindowVisible(page.Field().FlakeAt(i)->Hwnd()) ? 1 : 0;
  EXPECT_EQ(visible, pos);
}

TEST_F(SnowPageTest, SpeedSliderReleaseStoresTime) {
  snow::SnowPage& page = Open();
  HWND slider = Item(IDS_SNOW_SPEED);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 70);
  // Sends the release notification directly instead of dragging with the mouse. The page takes the
  // value from the slider, which was set to 70 above, since the notification carries no position.
  NMHDR nm{slider, static_cast<UINT_PTR>(IDS_SNOW_SPEED), static_cast<UINT>(NM_RELEASEDCAPTURE)};
  ::SendMessageA(page.Hwnd(), WM_NOTIFY, IDS_SNOW_SPEED, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(page.Field().Speed(), 70);
  EXPECT_EQ(page.ItemText(IDT_SNOW_SPEED), "70");
  EXPECT_EQ(sys::Settings().GetString("Flock", "time", ""), "70");
}

TEST_F(SnowPageTest, ListsCallTheFieldAndStore) {
  snow::SnowPage& page = Open();
  // Entry 1 is "Aus", which sets the run value to 0: the list index and the run value are not the
  // same number.
  Choose(IDC_SNOW_RUN, 1);
  EXPECT_EQ(page.Field().RunValue(), 0);
  EXPECT_EQ(sys::Settings().GetString("Flock", "run_str", ""), "Aus");
  Choose(IDC_SNOW_MOTION, 1);
  EXPECT_EQ(sys::Settings().GetString("Flock", "fall_mode_str", ""), "Blasen");
  Choose(IDC_SNOW_DEAK_MODE, 2);
  EXPECT_EQ(page.Field().DeactivationMode(), 2);
  EXPECT_EQ(sys::Settings().GetString("Flock", "deak_mode_str", ""), "Bei Tastendruck");
  // The seconds list is not evenly spaced: entry 0 is 5 seconds, entry 6 is 120 and entry 9 is
  // 210.
  Choose(IDC_SNOW_DEAK_SECONDS, 6);
  EXPECT_EQ(page.Field().DeactivationSeconds(), 120);
  EXPECT_EQ(sys::Settings().GetString("Flock", "deak_mode_sek", ""), "120 Sek ");
  Choose(IDC_SNOW_FLAKE, 9);
  EXPECT_EQ(sys::Settings().GetString("Flock", "FLC_NEU", ""), "Glaskugel (32)");
  // The choice must reach flakes that already exist, not just the stored name.
  EXPECT_EQ(page.Field().FlakeAt(0)->SpriteId(), 230);
}

TEST_F(SnowPageTest, CheckBoxesAutostartAndTopmost) {
  snow::SnowPage& page = Open();
  // BM_CLICK toggles the box and notifies the page as a user's click would. SetUp removed the
  // autostart entry, so the first click checks the box and the second clears it.
  HWND autostart = Item(IDX_SNOW_AUTOSTART);
  ::SendMessageA(autostart, BM_CLICK, 0, 0);
  EXPECT_TRUE(sys::CheckAutostart(sys::ProgramName()));
  ::SendMessageA(autostart, BM_CLICK, 0, 0);
  EXPECT_FALSE(sys::CheckAutostart(sys::ProgramName())) << "unchecking removes the value";

  ::SendMessageA(Item(IDX_SNOW_TOPMOST), BM_CLICK, 0, 0);
  // This box starts checked, so a single click turns topmost off.
  EXPECT_FALSE(page.Field().Topmost());
  EXPECT_EQ(sys::Settings().GetString("Flock", "Top", ""), "0");
}

TEST_F(SnowPageTest, SettleBoxIsOffUntilChosenSwitchesTheFieldAndStores) {
  snow::SnowPage& page = Open();
  HWND box = Item(IDX_SNOW_SETTLE);
  ASSERT_TRUE(box);
  EXPECT_EQ(page.ItemText(IDX_SNOW_SETTLE), "Schnee bleibt liegen");
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_SETTLE), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(page.Field().Settle()) << "nothing changes for those who never chose it";
  // The default "(none)" is returned only when no value exists, which tells an absent value from a
  // stored "0".
  EXPECT_EQ(sys::Settings().GetString("Flock", "liegen", "(none)"), "(none)") << "opening stores nothing";
  RECT boxRect, run;
  ::GetWindowRect(box, &boxRect);
  ::GetWindowRect(Item(IDC_SNOW_RUN), &run);
  EXPECT_GT(boxRect.left, run.right) << "beside the on/off list";

  ::SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_TRUE(page.Field().Settle());
  EXPECT_EQ(sys::Settings().GetString("Flock", "liegen", ""), "1");
  ::SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_FALSE(page.Field().Settle());
  EXPECT_EQ(sys::Settings().GetString("Flock", "liegen", ""), "0");
}

TEST_F(SnowPageTest, StoredSettleOnChecksTheBox) {
  sys::Settings().PutString("Flock", "liegen", "1");
  snow::SnowPage& page = Open();
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_SETTLE), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(page.Field().Settle());
}

TEST_F(SnowPageTest, FullScreenBoxIsCheckedSwitchesTheFieldAndFitsItsText) {
  snow::SnowPage& page = Open();
  HWND box = Item(IDX_SNOW_FULL_SCREEN_PAUSE);
  ASSERT_TRUE(box);
  EXPECT_EQ(page.ItemText(IDX_SNOW_FULL_SCREEN_PAUSE), "Bei Vollbild pausieren");
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_FULL_SCREEN_PAUSE), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(page.Field().FullScreenPause());
  // The text beside the box: the box, its gap and the text fit the control.
  HDC dc = ::GetDC(box);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(box, WM_GETFONT, 0, 0)));
  // The length 22 passed below is the number of characters in the text and must change with it.
  SIZE text{};
  ::GetTextExtentPoint32A(dc, "Bei Vollbild pausieren", 22, &text);
  ::SelectObject(dc, old);
  ::ReleaseDC(box, dc);
  RECT r;
  ::GetClientRect(box, &r);
  EXPECT_GE(r.right - r.left, text.cx + ::GetSystemMetrics(SM_CXMENUCHECK) + 6);
  // Clear of the control beside it.
  RECT boxRect, motion;
  ::GetWindowRect(box, &boxRect);
  ::GetWindowRect(Item(IDC_SNOW_MOTION), &motion);
  EXPECT_GT(boxRect.left, motion.right);

  ::SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_FALSE(page.Field().FullScreenPause());
  EXPECT_EQ(sys::Settings().GetString("Flock", "vollbild_pause", ""), "0");
  ::SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_TRUE(page.Field().FullScreenPause());
  EXPECT_EQ(sys::Settings().GetString("Flock", "vollbild_pause", ""), "1");
}

TEST_F(SnowPageTest, AutostartOfAMovedProgramIsRewrittenAndChecked) {
  // An entry as left by a copy of the program in another folder: same value name, different path.
  std::string old = "\"C:\\Alt\\Glimmerfall.exe\" -bg";
  // Creates the entry the regular way first; the registry write below then replaces its text with
  // the old path.
  sys::EnableAutostart(sys::ProgramName());
  HKEY run = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_SET_VALUE,
                            &run),
            ERROR_SUCCESS);
  ::RegSetValueExA(run, sys::ProgramName().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(old.c_str()),
                   static_cast<DWORD>(old.size() + 1));
  ::RegCloseKey(run);
  // Opening the page is what repairs the entry, so the stale value has to be in place before this
  // line.
  snow::SnowPage& page = Open();
  EXPECT_EQ(::IsDlgButtonChecked(page.Hwnd(), IDX_SNOW_AUTOSTART), static_cast<UINT>(BST_CHECKED));
  char text[1024] = {};
  DWORD bytes = sizeof text;
  ::RegGetValueA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", sys::ProgramName().c_str(),
                 RRF_RT_REG_SZ, nullptr, text, &bytes);
  EXPECT_EQ(std::string(text), "\"" + sys::ProgramPath() + "\" -bg");
}

// Watches the flake file dialog from inside its own loop: notes where flake 0 is when the
// dialog appears and whether it moves while the dialog stays open, then cancels it.
struct FileDialogWatch {
  // A timer procedure receives no pointer of its own, so it finds the running watch here. The
  // pointer must be set before the timer starts.
  static FileDialogWatch* current;
  snow::SnowField* field = nullptr;
  HWND dialog = nullptr;
  RECT first{};
  bool moved = false;
  int ticks = 0;
  // Called by the dialog's modal message loop while the test is blocked in its click. Until a
  // dialog is found each tick searches for one; after that each tick compares flake 0 with its
  // first position.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    FileDialogWatch& w = *current;
    ++w.ticks;
    if (!w.dialog) {
      HWND found = nullptr;
      ::EnumThreadWindows(
          ::GetCurrentThreadId(),
          [](HWND hwnd, LPARAM out) -> BOOL {
            char cls[16] = {};
            ::GetClassNameA(hwnd, cls, sizeof cls);
            // "#32770" is the window class of standard dialogs. Requiring a visible window with an
            // OK button skips others of that class; TRUE continues the search and FALSE ends it at
            // the first match.
            if (std::string(cls) != "#32770" || !::IsWindowVisible(hwnd) || !::GetDlgItem(hwnd, IDOK)) return TRUE;
            *reinterpret_cast<HWND*>(out) = hwnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&found));
      if (found) {
        w.dialog = found;
        ::GetWindowRect(w.field->FlakeAt(0)->Hwnd(), &w.first);
        // Restarts the count, so that the limit below measures the time since the dialog appeared
        // and not the time it took to open.
        w.ticks = 0;
      }
      return;
    }
    RECT now{};
    ::GetWindowRect(w.field->FlakeAt(0)->Hwnd(), &now);
    if (now.left != w.first.left || now.top != w.first.top) w.moved = true;
    // Cancels as soon as the flake has moved, or on tick 41, about two seconds at 50 ms each. The
    // message is posted, so this procedure returns before the dialog begins to close.
    if (w.moved || w.ticks > 40) ::PostMessageA(w.dialog, WM_COMMAND, IDCANCEL, 0);
  }
};
FileDialogWatch* FileDialogWatch::current = nullptr;

TEST_F(SnowPageTest, SnowKeepsFallingWhileTheFileDialogIsOpen) {
  snow::SnowPage& page = Open();
  // Lets the snow run for three ticks first, so a flake that stands still later is not merely one
  // that had not started.
  ASSERT_TRUE(PumpUntil([&] { return page.Field().Ticks() >= 3; }));
  ASSERT_TRUE(::IsWindowVisible(page.Field().FlakeAt(0)->Hwnd()));
  FileDialogWatch watch;
  watch.field = &page.Field();
  FileDialogWatch::current = &watch;
  // With no window the given id is ignored and a new one is returned, which KillTimer needs. The
  // click below returns only after the dialog has closed, so all the watching happens inside that
  // call.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &FileDialogWatch::OnTimer);
  ::SendMessageA(Item(IDB_SNOW_FLAKE_FILE), BM_CLICK, 0, 0);
  ::KillTimer(nullptr, timer);
  // The watch is a local variable, so the pointer is cleared before the checks below can leave the
  // function.
  FileDialogWatch::current = nullptr;
  ASSERT_TRUE(watch.dialog) << "the file dialog never appeared";
  EXPECT_TRUE(watch.moved) << "the flakes stood while the dialog was open";
}

TEST_F(SnowPageTest, OkAndCancelDoNotClose) {
  // Dialog keyboard handling turns Enter and Esc into IDOK and IDCANCEL; neither may destroy the
  // page.
  snow::SnowPage& page = Open();
  ::SendMessageA(page.Hwnd(), WM_COMMAND, IDOK, 0);
  ::SendMessageA(page.Hwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(page.Hwnd()));
}

}  // namespace
