/*
 * Joins the snow page's controls to the SnowField. The constructor registers the handlers,
 * OnInitPage later fills the controls from the field, and from then on a user's change goes
 * through its handler to a setter of the field; autostart alone goes to the sys functions instead.
 * While the lists are being filled, initialising_ keeps their handlers from writing selections
 * back. The field also points back at the page, as its observer and through the countdown label,
 * so LetGoOfField has to cut both before the page is gone.
 */
#include "snow/snow_page.h"

#include <cstdio>
#include <vector>

#include "framework/handles.h"
#include "imaging/layered.h"
#include "res/snow_page_ids.h"
#include "snow/core/deactivation.h"
#include "snow/core/flake_names.h"
#include "snow/core/snow_lists.h"
#include "snow/core/snow_options.h"
#include "system/autostart.h"
#include "system/program_name.h"

namespace snow {

namespace {

// The flake list: the built-in pictures, then the user's file.
std::vector<const char*> FlakeListNames() {
  std::vector<const char*> names;
  for (const BuiltInFlake& f : kBuiltInFlakes) names.push_back(f.name);
  // The file entry has to stay last: the file button's handler selects it as size() - 1.
  names.push_back(kFlakeFromFile);
  return names;
}

// Room beside the text inside a dropped list: its border and the item's own margins.
constexpr int kListTextMargin = 8;

// The width of the widest of `names` in the control's font.
int WidestText(HWND control, const char* const* names, int count) {
  fw::WindowDC dc(control);
  // Without a device context the width counts as 0, and FillList falls back on its minimum width.
  if (!dc.Get()) return 0;
  // A window's device context does not start out with the control's font, so measuring without
  // selecting it would give wrong widths.
  fw::SelectGuard font(dc.Get(), reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    SIZE size{};
    if (::GetTextExtentPoint32A(dc.Get(), names[i], lstrlenA(names[i]), &size) && size.cx > widest)
      widest = size.cx;
  }
  return widest;
}

}  // namespace

SnowPage::SnowPage(SnowField& field) : field_(field) {
  OnMessage(WM_DESTROY, [this](fw::Msg& m) {
    LetGoOfField();
    // Left unhandled, since this handler merely adds the release to whatever else happens on
    // destruction.
    m.handled = false;
    return 0;
  });
  // Sent when the user lets go of the slider, so a drag stores one value and not every position it
  // passes.
  OnNotify(IDS_SNOW_COUNT, NM_RELEASEDCAPTURE, [this](fw::Msg&) {
    int pos = SliderPos(IDS_SNOW_COUNT);
    // A click that leaves the slider where it was stores nothing.
    if (pos != field_.Count()) {
      field_.SetCount(pos);
      ShowNumber(IDT_SNOW_COUNT, pos);
    }
    return 0;
  });
  OnNotify(IDS_SNOW_SPEED, NM_RELEASEDCAPTURE, [this](fw::Msg&) {
    int pos = SliderPos(IDS_SNOW_SPEED);
    if (pos != field_.Speed()) {
      field_.SetSpeed(pos);
      ShowNumber(IDT_SNOW_SPEED, pos);
    }
    return 0;
  });
  OnCommand(IDC_SNOW_FLAKE, CBN_SELCHANGE, [this](fw::Msg&) {
    if (!initialising_) field_.SelectFlake(SelectedText(IDC_SNOW_FLAKE));
    return 0;
  });
  OnCommand(IDB_SNOW_FLAKE_FILE, BN_CLICKED, [this](fw::Msg&) {
    if (field_.ChooseFlakeFile(hwnd_)) {
      // Selecting by message does not notify, so SelectFlake does not run again.
      ::SendMessageA(Item(IDC_SNOW_FLAKE), CB_SETCURSEL, static_cast<WPARAM>(FlakeListNames().size() - 1), 0);
    }
    return 0;
  });
  OnCommand(IDX_SNOW_AUTOSTART, BN_CLICKED, [this](fw::Msg&) {
    if (::IsDlgButtonChecked(hwnd_, IDX_SNOW_AUTOSTART) == BST_CHECKED)
      sys::EnableAutostart(sys::ProgramName());
    else
      sys::DisableAutostart(sys::ProgramName());
    return 0;
  });
  OnCommand(IDC_SNOW_RUN, CBN_SELCHANGE, [this](fw::Msg&) {
    if (!initialising_) field_.SetRunByName(SelectedText(IDC_SNOW_RUN));
    return 0;
  });
  OnCommand(IDC_SNOW_MOTION, CBN_SELCHANGE, [this](fw::Msg&) {
    if (!initialising_) field_.SetMotionMode(SelectedIndex(IDC_SNOW_MOTION));
    return 0;
  });
  OnCommand(IDC_SNOW_DEAK_MODE, CBN_SELCHANGE, [this](fw::Msg&) {
    // Both are handed over: the index gives the mode, the text is what OnInitPage later looks up
    // in the list.
    if (!initialising_) field_.SetDeactivationMode(SelectedIndex(IDC_SNOW_DEAK_MODE), SelectedText(IDC_SNOW_DEAK_MODE));
    return 0;
  });
  OnCommand(IDC_SNOW_DEAK_SECONDS, CBN_SELCHANGE, [this](fw::Msg&) {
    if (!initialising_) field_.SetDeactivationSeconds(SelectedText(IDC_SNOW_DEAK_SECONDS));
    return 0;
  });
  OnCommand(IDX_SNOW_TOPMOST, BN_CLICKED, [this](fw::Msg&) {
    field_.SetTopmost(::IsDlgButtonChecked(hwnd_, IDX_SNOW_TOPMOST) == BST_CHECKED);
    return 0;
  });
  OnCommand(IDX_SNOW_FULL_SCREEN_PAUSE, BN_CLICKED, [this](fw::Msg&) {
    field_.SetFullScreenPause(::IsDlgButtonChecked(hwnd_, IDX_SNOW_FULL_SCREEN_PAUSE) == BST_CHECKED);
    return 0;
  });
  OnCommand(IDX_SNOW_SETTLE, BN_CLICKED, [this](fw::Msg&) {
    field_.SetSettle(::IsDlgButtonChecked(hwnd_, IDX_SNOW_SETTLE) == BST_CHECKED);
    return 0;
  });
}

// The field must outlive the page, because it is still called here.
SnowPage::~SnowPage() { LetGoOfField(); }

// Runs more than once when the page is destroyed as a window and then as an object; that does no
// harm, as it just hands over null again. Without it the field would keep a pointer to a dead page
// and a handle to a dead label.
void SnowPage::LetGoOfField() {
  field_.SetObserver(nullptr);
  field_.SetCountdownLabel(nullptr);
}

HWND SnowPage::Create(HWND parent) { return fw::Dialog::Create(IDD_SNOW_PAGE, parent); }

void SnowPage::OnInitPage() {
  // Set until the end of this method, so that a selection change reported during filling is not
  // taken for the user's choice and stored.
  initialising_ = true;

  ::CheckDlgButton(hwnd_, IDX_SNOW_AUTOSTART, sys::CheckAutostart(sys::ProgramName()) ? BST_CHECKED : BST_UNCHECKED);

  ::SendMessageA(Item(IDS_SNOW_COUNT), TBM_SETRANGE, TRUE, MAKELPARAM(kCountSetting.low, kCountSetting.high));
  ::SendMessageA(Item(IDS_SNOW_COUNT), TBM_SETPOS, TRUE, field_.Count());
  ::SendMessageA(Item(IDS_SNOW_SPEED), TBM_SETRANGE, TRUE, MAKELPARAM(kSpeedSetting.low, kSpeedSetting.high));
  ::SendMessageA(Item(IDS_SNOW_SPEED), TBM_SETPOS, TRUE, field_.Speed());
  ShowNumber(IDT_SNOW_COUNT, field_.Count());
  ShowNumber(IDT_SNOW_SPEED, field_.Speed());

  // Without layered windows the flakes are simple ones, so there is no picture to choose.
  if (!imaging::LayeredAvailable()) {
    ::EnableWindow(Item(IDC_SNOW_FLAKE), FALSE);
    ::EnableWindow(Item(IDB_SNOW_FLAKE_FILE), FALSE);
  }

  std::vector<const char*> flakes = FlakeListNames();
  FillList(IDC_SNOW_FLAKE, flakes.data(), static_cast<int>(flakes.size()), field_.Choice().chosen, 0);
  FillList(IDC_SNOW_RUN, kRunNames, kRunNameCount, field_.RunName(), 0);
  FillList(IDC_SNOW_MOTION, kMotionNames, kMotionNameCount, field_.MotionName(), 0);
  FillList(IDC_SNOW_DEAK_MODE, kDeactivationModeNames, kDeactivationModeCount, field_.DeactivationModeName(), 200);

  std::vector<std::string> seconds;
  for (int i = 0; i < kDeactivationSecondsCount; ++i) seconds.push_back(DeactivationSecondsText(i));
  // The pointers are taken in a second loop, once `seconds` has stopped growing. Taken while it
  // grows, they could dangle, because a reallocation moves the strings.
  std::vector<const char*> secondNames;
  for (const std::string& s : seconds) secondNames.push_back(s.c_str());
  FillList(IDC_SNOW_DEAK_SECONDS, secondNames.data(), kDeactivationSecondsCount, field_.DeactivationSecondsName(), 75);

  field_.SetCountdownLabel(Item(IDT_SNOW_COUNTDOWN));
  // Registered after the run list is filled, so a switch reported from outside finds its entry
  // there.
  field_.SetObserver(this);
  ::CheckDlgButton(hwnd_, IDX_SNOW_TOPMOST, field_.Topmost() ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, IDX_SNOW_FULL_SCREEN_PAUSE, field_.FullScreenPause() ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, IDX_SNOW_SETTLE, field_.Settle() ? BST_CHECKED : BST_UNCHECKED);
  initialising_ = false;
}

void SnowPage::OnSnowRunningChanged(bool on) {
  const std::string name = on ? "An" : "Aus";
  if (HWND list = Item(IDC_SNOW_RUN)) {
    // Selecting by message does not notify: the run name stays as stored.
    for (int i = 0; i < kRunNameCount; ++i)
      if (name == kRunNames[i]) ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
}

// Appends the names without clearing the list, so it expects an empty one. `selected` must match
// an entry exactly, including blanks such as the one at the end of "15 ".
void SnowPage::FillList(int id, const char* const* names, int count, const std::string& selected, int droppedWidth) {
  HWND list = Item(id);
  int select = -1;
  for (int i = 0; i < count; ++i) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>(names[i]);
    ::SendMessageA(list, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // The first match wins: if entries 2 and 4 have the same text, select stays 2.
    if (select < 0 && selected == names[i]) select = i;
  }
  // A text that matches no entry selects the first.
  ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(select < 0 ? 0 : select), 0);
  // Wide enough for the longest entry, and at least the given width. Set on the inner combo
  // box: not every extended combo box passes this message on.
  HWND combo = reinterpret_cast<HWND>(::SendMessageA(list, CBEM_GETCOMBOCONTROL, 0, 0));
  if (!combo) combo = list;
  // With a widest text of 120 and a scroll bar of 17, needed is 120 + 17 + 8 = 145. A droppedWidth
  // of 200 then wins, while with 75 the list gets 145.
  const int needed = WidestText(combo, names, count) + ::GetSystemMetrics(SM_CXVSCROLL) + kListTextMargin;
  ::SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(needed > droppedWidth ? needed : droppedWidth), 0);
}

// No selection reads as index 0, the same entry FillList falls back on.
int SnowPage::SelectedIndex(int id) const {
  LRESULT i = ::SendMessageA(Item(id), CB_GETCURSEL, 0, 0);
  return i == CB_ERR ? 0 : static_cast<int>(i);
}

// Gives an empty string when nothing is selected or the entry can't be read; text beyond the
// buffer is cut off.
std::string SnowPage::SelectedText(int id) const {
  LRESULT i = ::SendMessageA(Item(id), CB_GETCURSEL, 0, 0);
  if (i == CB_ERR) return std::string();
  char text[260] = {};
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT;
  item.iItem = i;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (!::SendMessageA(Item(id), CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return std::string();
  // Read through the item and not from `text`, since the control may point pszText at its own copy
  // instead of filling the buffer.
  return item.pszText ? item.pszText : "";
}

void SnowPage::ShowNumber(int id, int value) {
  // Room for any int: the longest, -2147483648, takes 11 characters and the terminating null.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetItemText(id, text);
}

int SnowPage::SliderPos(int id) const { return static_cast<int>(::SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }

}  // namespace snow
