/*
 * Connects the controls of a dialog page to the desktop clock. The constructor registers handlers
 * by control id, id range or message; window switches go to the runtime, while pictures, parts,
 * transparencies and size go to its clock. OnInitPage fills the controls from those two objects
 * and registers the page with both, so changes made elsewhere come back through
 * OnClockShownChanged and kPictureChangedMessage. LetGoOfClock ends both registrations, which must
 * happen before the page goes because the runtime outlives it.
 */
#include "clock/clock_page.h"

#include <string>

#include "clock/core/clock_options.h"
#include "clock/core/skin_roles.h"
#include "framework/common_dialogs.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/shell_open.h"
#include "imaging/layered.h"
#include "res/clock_ids.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/settings_store.h"

namespace clk {

namespace {


// The maker's pages for clock pictures: the site's address is a setting.
std::string PicturesPage(sys::SettingsStore& store) {
  return sys::LoadMakerAddresses(store).site + "?Bilder_Glimmerfall";
}

}  // namespace

ClockPage::ClockPage(ClockRuntime& runtime, sys::SettingsStore& settings)
    : settings_(settings), runtime_(runtime), clock_(runtime.Clock()) {

  OnCommand(IDX_CLOCK_SHOW, BN_CLICKED, [this](fw::Msg&) {
    if (initialising_) return LRESULT{0};
    runtime_.SetShown(Checked(IDX_CLOCK_SHOW));
    return LRESULT{0};
  });
  OnCommand(IDX_CLOCK_TOP, BN_CLICKED, [this](fw::Msg&) {
    if (initialising_) return LRESULT{0};
    runtime_.SetTopmost(Checked(IDX_CLOCK_TOP));
    return LRESULT{0};
  });
  OnCommand(IDX_CLOCK_FIX, BN_CLICKED, [this](fw::Msg&) {
    if (initialising_) return LRESULT{0};
    runtime_.SetFixed(Checked(IDX_CLOCK_FIX));
    return LRESULT{0};
  });
  OnCommand(IDX_CLOCK_SECOND_HAND, BN_CLICKED, [this](fw::Msg&) {
    if (initialising_) return LRESULT{0};
    clock_.ChangeShowSek(Checked(IDX_CLOCK_SECOND_HAND));
    return LRESULT{0};
  });
  OnCommand(IDX_CLOCK_DIAL, BN_CLICKED, [this](fw::Msg&) {
    if (initialising_) return LRESULT{0};
    clock_.ChangeShowZb(Checked(IDX_CLOCK_DIAL));
    return LRESULT{0};
  });
  // The offset within the id range is the role, so the check boxes need consecutive ids in role
  // order: IDX_CLOCK_USE_FIRST + 2 changes role 2.
  OnCommandRange(IDX_CLOCK_USE_FIRST, IDX_CLOCK_USE_FIRST + kRoleCount - 1, BN_CLICKED, [this](fw::Msg& m) {
    if (initialising_) return LRESULT{0};
    clock_.ChangeUse(m.Id() - IDX_CLOCK_USE_FIRST, Checked(m.Id()) ? 1 : 0);
    return LRESULT{0};
  });
  OnCommandRange(IDB_CLOCK_CHOOSE_FIRST, IDB_CLOCK_CHOOSE_FIRST + kRoleCount - 1, BN_CLICKED, [this](fw::Msg& m) {
    ChoosePicture(m.Id() - IDB_CLOCK_CHOOSE_FIRST);
    return LRESULT{0};
  });
  OnCommand(IDB_CLOCK_REMOVE, BN_CLICKED, [this](fw::Msg&) {
    ShowRemoveMenu();
    return LRESULT{0};
  });
  OnCommand(IDB_CLOCK_HANDS_MENU, BN_CLICKED, [this](fw::Msg&) {
    ShowHandsMenu();
    return LRESULT{0};
  });
  OnCommand(IDB_CLOCK_HELP, BN_CLICKED, [this](fw::Msg&) {
    fw::ShellOpen(Hwnd(), sys::ProgramPath(), "-help#Desktopuhr", SW_SHOWMAXIMIZED);
    return LRESULT{0};
  });
  OnMessage(WM_HSCROLL, [this](fw::Msg& m) {
    // Only when the user lets go: keyboard and mouse moves in between change nothing.
    if (LOWORD(m.wParam) != TB_ENDTRACK || initialising_ || !m.lParam) return LRESULT{0};
    // TB_ENDTRACK carries no position in wParam, so it is read from the slider itself; lParam is
    // that slider's window, and null would mean a scroll bar of the dialog.
    HWND slider = reinterpret_cast<HWND>(m.lParam);
    OnSliderReleased(::GetDlgCtrlID(slider), static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0)));
    return LRESULT{0};
  });
  OnMessage(WM_DROPFILES, [this](fw::Msg& m) {
    OnDropFiles(reinterpret_cast<HDROP>(m.wParam));
    return LRESULT{0};
  });
  OnMessage(kPictureChangedMessage, [this](fw::Msg& m) {
    RefreshRole(static_cast<int>(m.wParam));
    return LRESULT{0};
  });
}

ClockPage::~ClockPage() { LetGoOfClock(); }

// Reached from OnDestroyed and again from the destructor, so it must bear being run twice. With
// the observer left in place, the next SetShown would call into a page that no longer exists.
void ClockPage::LetGoOfClock() {
  runtime_.SetObserver(nullptr);
  clock_.SetNotifyWindow(nullptr);
}

HWND ClockPage::Create(HWND parent) { return fw::Dialog::Create(IDD_CLOCK_PAGE, parent); }

void ClockPage::OnInitPage() {
  initialising_ = true;
  sys::SettingsStore& settings = settings_;

  link_.Attach(Item(IDK_CLOCK_PICTURES));
  link_.SetLabel(ItemText(IDK_CLOCK_PICTURES));
  link_.SetTarget(PicturesPage(settings_));

  clock_.SetNotifyWindow(Hwnd());
  runtime_.SetObserver(this);

  ::DragAcceptFiles(Hwnd(), TRUE);
  ::SendMessageA(Item(IDS_CLOCK_TR_BG), TBM_SETRANGE, TRUE, MAKELPARAM(kTransparencyLow, kTransparencyHigh));
  ::SendMessageA(Item(IDS_CLOCK_TR_ZB), TBM_SETRANGE, TRUE, MAKELPARAM(kTransparencyLow, kTransparencyHigh));
  ::SendMessageA(Item(IDS_CLOCK_SIZE), TBM_SETRANGE, TRUE, MAKELPARAM(kSizeLow, kSizeHigh));
  // The ranges above have to come first, since a trackbar clamps a position to its range: under
  // the default 0 to 100, a width of 192 would end up at 100.
  SetSliderPosition(IDS_CLOCK_TR_BG, clock_.TrBg());
  SetSliderPosition(IDS_CLOCK_TR_ZB, clock_.TrZb());

  SetSliderPosition(IDS_CLOCK_SIZE, clock_.Width());
  Check(IDX_CLOCK_SHOW, runtime_.Shown());
  Check(IDX_CLOCK_TOP, runtime_.Topmost());
  Check(IDX_CLOCK_FIX, runtime_.Fixed());
  Check(IDX_CLOCK_DIAL, clock_.ShowZb());
  Check(IDX_CLOCK_SECOND_HAND, clock_.ShowSek());

  if (!imaging::LayeredAvailable()) {
    for (int id : {IDX_CLOCK_TOP, IDX_CLOCK_SHOW, IDS_CLOCK_SIZE}) ::EnableWindow(Item(id), FALSE);
    SetItemText(IDG_CLOCK_GROUP, "Ab Windows 2000/XP (65 Tausend Farben '16 Bit')");
  }

  for (int r = 0; r < kRoleCount; ++r) {
    SetItemText(IDX_CLOCK_USE_FIRST + r, RoleName(r));
    SetItemText(IDE_CLOCK_PATH_FIRST + r, settings.GetOr(PicturePathSetting(r), clock_.Path(r)));
    Check(IDX_CLOCK_USE_FIRST + r, clock_.Use(r) != 0);
  }
  UpdateLabels();
  initialising_ = false;
}

// CheckDlgButton sends no BN_CLICKED, so the tick set here does not run the click handler and call
// SetShown again.
void ClockPage::OnClockShownChanged(bool shown) { Check(IDX_CLOCK_SHOW, shown); }

// Takes the values from the clock, not the sliders, so it has to run after a change has been
// passed on.
void ClockPage::UpdateLabels() {
  SetItemText(IDT_CLOCK_SIZE, std::to_string(clock_.Width()));
  SetItemText(IDT_CLOCK_TR_BG, TransparencyLabel(clock_.TrBg()));
  SetItemText(IDT_CLOCK_TR_ZB, TransparencyLabel(clock_.TrZb()));
}

void ClockPage::ChoosePicture(int role) {
  const std::string name = RoleName(role);
  fw::FileDialogOptions options;
  options.title = name + " bild für deine  Desktopuhr ;)";
  options.filter = "Bitmap(*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif|Alle Dateien (*.*)|*.*";
  options.filterIndex = settings_.Get(kExportIndexSetting);
  std::string path;
  if (!fw::OpenFileDialog(Hwnd(), options, path)) return;
  SetItemText(IDE_CLOCK_PATH_FIRST + role, path);
  Check(IDX_CLOCK_USE_FIRST + role, true);
  clock_.TakePicture(role, path);
}

void ClockPage::RemovePicture(int role) {
  SetItemText(IDE_CLOCK_PATH_FIRST + role, "");
  Check(IDX_CLOCK_USE_FIRST + role, false);
  clock_.RemovePicture(role);
}

void ClockPage::ShowRemoveMenu() {
  fw::MenuHandle menu(::LoadMenuA(fw::Module().Instance(), MAKEINTRESOURCEA(IDM_CLOCK_REMOVE_MENU)));
  if (!menu.Get()) return;
  RECT button;
  ::GetWindowRect(Item(IDB_CLOCK_REMOVE), &button);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND, and 0 when
  // the menu is dismissed, which the range check below rejects.
  const int command = static_cast<int>(::TrackPopupMenu(::GetSubMenu(menu.Get(), 0), TPM_LEFTALIGN | TPM_RETURNCMD,
                                                        button.left, button.bottom, 0, Hwnd(), nullptr));
  if (command >= IDM_CLOCK_REMOVE_FIRST && command < IDM_CLOCK_REMOVE_FIRST + kRoleCount)
    RemovePicture(command - IDM_CLOCK_REMOVE_FIRST);
}

void ClockPage::ShowHandsMenu() {
  fw::MenuHandle menu(::LoadMenuA(fw::Module().Instance(), MAKEINTRESOURCEA(IDM_CLOCK_HANDS_MENU)));
  if (!menu.Get()) return;
  RECT button;
  ::GetWindowRect(Item(IDB_CLOCK_HANDS_MENU), &button);
  const int command = static_cast<int>(::TrackPopupMenu(::GetSubMenu(menu.Get(), 0), TPM_LEFTALIGN | TPM_RETURNCMD,
                                                        button.left, button.bottom, 0, Hwnd(), nullptr));
  ClockFace& face = clock_.Face();
  sys::SettingsStore& settings = settings_;
  switch (command) {
    case IDM_CLOCK_HAND_COLOUR: {
      COLORREF colour = face.HandColour();
      if (!fw::ChooseColourDialog(Hwnd(), colour)) return;
      // Black is the overlay's transparent key colour: the hands would vanish.
      if (colour == 0) colour = 0x010000;
      face.SetHandColour(colour);
      settings.Put(kHandColourSetting, static_cast<int>(colour));
      clock_.ResetCaches();
      break;
    }
    case IDM_CLOCK_HAND_SHADOW:
      face.SetShadow(!face.Shadow());
      settings.Put(kHandShadowSetting, face.Shadow() ? 1 : 0);
      clock_.ResetCaches();
      break;
    // Puts back size, hand colour and shadow; pictures, shown parts and transparencies stay.
    // Moving the slider by message raises no WM_HSCROLL, so the clock gets its size by a direct
    // call and the labels are renewed here.
    case IDM_CLOCK_RESET_ALL:
      face.SetHandColour(ClockFace::kDefaultHandColour);
      clock_.SetSize(192, 192);
      SetSliderPosition(IDS_CLOCK_SIZE, 192);
      face.SetShadow(true);
      settings.Put(kHandColourSetting, kHandColourSetting.def);
      settings.Put(kHandShadowSetting, 1);
      clock_.ResetCaches();
      UpdateLabels();
      break;
    default:
      break;
  }
}

// Transparencies are passed on only when they differ, since a slider can be let go where it
// started. An id that is none of the three leaves before the labels are touched.
void ClockPage::OnSliderReleased(int id, int position) {
  switch (id) {
    case IDS_CLOCK_TR_BG:
      if (position != clock_.TrBg()) clock_.ChangeTrBg(position);
      break;
    case IDS_CLOCK_TR_ZB:
      if (position != clock_.TrZb()) clock_.ChangeTrZb(position);
      break;
    case IDS_CLOCK_SIZE:
      clock_.SetSize(position, position);
      break;
    default:
      return;
  }
  UpdateLabels();
}

// Finds the path field under the cursor and hands the drop to the clock's window with that role,
// or -1 when the cursor is over none of them. Without a clock window the drop ends here and its
// handle is released; otherwise the handle travels on with the message and is not touched again.
void ClockPage::OnDropFiles(HDROP drop) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  int role = -1;
  for (int r = 0; r < kRoleCount && role < 0; ++r) {
    RECT edit;
    if (::GetWindowRect(Item(IDE_CLOCK_PATH_FIRST + r), &edit) && ::PtInRect(&edit, cursor)) role = r;
  }
  if (!clock_.Hwnd()) {
    ::DragFinish(drop);
    return;
  }
  // Must precede the message, because WM_DROPFILES itself has no room for a role.
  clock_.SetDropRole(role);
  ::SendMessageA(clock_.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

// The role arrives as a message parameter, so one out of range is ignored before it can turn into
// the id of some other control.
void ClockPage::RefreshRole(int role) {
  if (role < 0 || role >= kRoleCount) return;
  Check(IDX_CLOCK_USE_FIRST + role, clock_.Use(role) != 0);
  SetItemText(IDE_CLOCK_PATH_FIRST + role, clock_.Path(role));
}

}  // namespace clk
