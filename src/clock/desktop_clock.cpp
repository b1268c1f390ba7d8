// The clock window: creation and placement, showing, click-through, size, the timer and drops.
// The skin (loading and composing the pictures) is in clock_skin.cpp.
#include "clock/desktop_clock.h"

#include <vector>

#include "clock/core/clock_placement.h"
#include "clock/role_question.h"
#include "clock/screen_limits.h"
#include "framework/dpi.h"
#include "imaging/layered.h"
#include "imaging/load_image.h"
#include "res/clock_ids.h"
#include "system/settings_store.h"

namespace clk {

namespace {

Rect WorkArea() {
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return Rect{work.left, work.top, work.right, work.bottom};
}

}  // namespace

DesktopClock::DesktopClock(sys::SettingsStore& settings) : settings_(settings), face_(settings) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg& m) { return OnInit(m); });
  OnTimer(kTimerId, [this](fw::Msg&) {
    StopTimer();
    Tick(false);
    StartTimer();
    return LRESULT{0};
  });
  OnMessage(WM_ERASEBKGND, [this](fw::Msg& m) {
    if (output_) {
      fw::MemoryDC memory(nullptr);
      fw::SelectGuard select(memory.Get(), output_.Get());
      ::BitBlt(reinterpret_cast<HDC>(m.wParam), 0, 0, bufferWidth_, bufferHeight_, memory.Get(), 0, 0, SRCCOPY);
    }
    return LRESULT{1};
  });
  OnMessage(WM_LBUTTONDOWN, [](fw::Msg& m) {
    ::PostMessageA(m.hwnd, WM_NCLBUTTONDOWN, HTCAPTION, m.lParam);
    return LRESULT{0};
  });
  OnMessage(WM_MOVE, [this](fw::Msg& m) {
    if (layered_ && face_.Hwnd()) {
      POINT origin{0, 0};
      ::ClientToScreen(m.hwnd, &origin);
      ::SetWindowPos(face_.Hwnd(), HWND_TOP, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    m.handled = false;
    return LRESULT{0};
  });
  OnMessage(WM_DROPFILES, [this](fw::Msg& m) {
    OnDropFiles(reinterpret_cast<HDROP>(m.wParam));
    return LRESULT{0};
  });
  OnMessage(WM_CLOSE, [](fw::Msg&) {
    ::PostQuitMessage(1);
    return LRESULT{0};
  });
  // Enter and Escape reach the two hidden buttons: the program ends as on WM_CLOSE.
  auto end = [this](fw::Msg&) {
    StopTimer();
    ::PostQuitMessage(1);
    return LRESULT{0};
  };
  OnCommand(IDOK, end);
  OnCommand(IDCANCEL, end);
}

DesktopClock::~DesktopClock() {
  SavePlacement();
  StopTimer();
  // The face (a member) goes before the base destroys the clock window, so that it stores its
  // placement while its overlay, owned by the clock window, still exists.
}

HWND DesktopClock::CreateClockWindow(HWND owner) { return Create(IDD_CLOCK_WINDOW, owner); }

LRESULT DesktopClock::OnInit(fw::Msg& m) {
  layered_ = imaging::LayeredAvailable();
  fw::KeepPixelsOnDpiChange(m.hwnd);  // stored sizes are pixels
  ModifyExStyle(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  ::DragAcceptFiles(m.hwnd, TRUE);

  ReadStoredOptions();
  const Rect placed = PlaceCentred(options_.width, options_.height, options_.centreX != -1, Point{options_.centreX, options_.centreY}, WorkArea());

  face_.CreateOverlay(m.hwnd);
  if (layered_ && face_.Hwnd()) {
    face_.SetDragTarget(m.hwnd);
    ::ShowWindow(face_.Hwnd(), SW_SHOWNOACTIVATE);
    face_.ModifyExStyle(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    face_.SetAlphaPercent(OverlayAlphaPercent(options_.trZb));
  }
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  ::SetWindowPos(m.hwnd, nullptr, placed.left, placed.top, placed.Width(), placed.Height(), flags);
  if (face_.Hwnd())
    ::SetWindowPos(face_.Hwnd(), nullptr, placed.left, placed.top, placed.Width(), placed.Height(), flags);

  LoadSkin();
  StartTimer();
  return TRUE;
}

void DesktopClock::ReadStoredOptions() {
  if (!section_.empty()) {
    sys::SettingsValues& store = settings_.Values();
    options_.Load(store, section_, readPlacement_);
    if (readPlacement_) TakeDefaultSizeForDpi(store);
  }
  const int largest = LargestScreenSide();
  options_.width = ClampClockSize(options_.width, largest);
  options_.height = ClampClockSize(options_.height, largest);
}

void DesktopClock::TakeDefaultSizeForDpi(sys::SettingsValues& store) {
  // Stored sizes are pixels and stay as they are; only the default of 192 pixels at 96 dpi
  // grows with the DPI of the monitor the clock goes on: the one of its stored centre, or the
  // one whose work area gets the clock in its bottom right corner.
  // A missing (or empty) value reads as the default given: one no stored number can equal.
  const std::string none(1, '\0');
  const bool storedWidth = store.GetString(section_, kWidthSetting.key, none) != none;
  const bool storedHeight = store.GetString(section_, kHeightSetting.key, none) != none;
  if (storedWidth && storedHeight) return;
  const Rect work = WorkArea();
  const POINT where = options_.centreX != -1 ? POINT{options_.centreX, options_.centreY}
                                             : POINT{work.right - 1, work.bottom - 1};
  const int side = DefaultClockSize(fw::PointDpi(where));
  if (!storedWidth) options_.width = side;
  if (!storedHeight) options_.height = side;
}

void DesktopClock::StartTimer() {
  if (Hwnd() && !timer_) timer_ = ::SetTimer(Hwnd(), kTimerId, kTimerPeriod, nullptr);
}

void DesktopClock::StopTimer() {
  if (Hwnd() && timer_) ::KillTimer(Hwnd(), timer_);
  timer_ = 0;
}

void DesktopClock::ShowClock(bool show, bool topmost) {
  if (!Hwnd()) return;
  const bool overlay = layered_ && face_.Hwnd();
  if (show) {
    ::ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    if (overlay) ::ShowWindow(face_.Hwnd(), SW_SHOWNOACTIVATE);
    // The overlay gets the same band itself: some window managers keep an owner that has a
    // visible popup out of the topmost band, and the drawn parts must stay over the clock.
    const HWND band = topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (overlay && topmost && !(ExStyle() & WS_EX_TOPMOST)) {
      // Wine never moves a window that owns a popup (shown or not) into the topmost band, but
      // keeps it there once it is: the overlay lets go of its owner for the move.
      ::SetWindowLongPtrA(face_.Hwnd(), GWLP_HWNDPARENT, 0);
      ::SetWindowPos(Hwnd(), band, 0, 0, 0, 0, flags);
      ::SetWindowLongPtrA(face_.Hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Hwnd()));
      ::SetWindowPos(face_.Hwnd(), band, 0, 0, 0, 0, flags);
      return;
    }
    if (overlay && topmost) ::SetWindowPos(face_.Hwnd(), band, 0, 0, 0, 0, flags);
    ::SetWindowPos(Hwnd(), band, 0, 0, 0, 0, flags);
    if (overlay && !topmost) ::SetWindowPos(face_.Hwnd(), band, 0, 0, 0, 0, flags);
  } else {
    if (overlay) ::ShowWindow(face_.Hwnd(), SW_HIDE);
    ::ShowWindow(Hwnd(), SW_HIDE);
  }
}

void DesktopClock::SetFixed(bool on) {
  for (HWND w : {Hwnd(), face_.Hwnd()}) {
    if (!w) continue;
    fw::WindowRef ref(w);
    ref.ModifyExStyle(on ? 0 : WS_EX_TRANSPARENT, on ? WS_EX_TRANSPARENT : 0);
  }
  settings_.Put(kFixedSetting, on ? 1 : 0);
}

void DesktopClock::SetSize(int width, int height) {
  if (!Hwnd()) return;
  const RECT wr = WindowRect();
  const Rect current{wr.left, wr.top, wr.right, wr.bottom};
  if (current.Width() == width && current.Height() == height) return;
  // Around the centre, then moved back wholly into the work area if it grew out of it.
  const Rect r = KeepInside(ResizeAroundCentre(current, width, height), WorkArea());
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  ::SetWindowPos(Hwnd(), nullptr, r.left, r.top, r.Width(), r.Height(), flags);
  if (face_.Hwnd()) ::SetWindowPos(face_.Hwnd(), nullptr, r.left, r.top, r.Width(), r.Height(), flags);
  options_.width = width;
  options_.height = height;
  const Point c = CentreOf(r);
  options_.centreX = c.x;
  options_.centreY = c.y;
  ResetCaches();
  if (!section_.empty()) options_.SavePlacement(settings_.Values(), section_);
}

void DesktopClock::SavePlacement() {
  if (section_.empty() || !Hwnd() || !::IsWindow(Hwnd())) return;
  const RECT wr = WindowRect();
  const Rect r{wr.left, wr.top, wr.right, wr.bottom};
  options_.width = r.Width();
  options_.height = r.Height();
  const Point c = CentreOf(r);
  options_.centreX = c.x;
  options_.centreY = c.y;
  options_.Save(settings_.Values(), section_);
}

void DesktopClock::ChangeTrBg(int value) {
  options_.trBg = value;
  ResetCaches();
  if (!section_.empty()) settings_.Put(InSection(kTrBgSetting, section_), value);
}

void DesktopClock::ChangeTrZb(int value) {
  options_.trZb = value;
  ResetCaches();
  if (!section_.empty()) settings_.Put(InSection(kTrZbSetting, section_), value);
  face_.SetAlphaPercent(OverlayAlphaPercent(value));
}

void DesktopClock::ChangeShowSek(bool on) {
  SetShowSek(on);
  if (!section_.empty()) settings_.Put(InSection(kShowSekSetting, section_), on ? 1 : 0);
}

void DesktopClock::ChangeShowZb(bool on) {
  options_.showZb = on;
  ResetCaches();
  if (!section_.empty()) settings_.Put(InSection(kShowZbSetting, section_), on ? 1 : 0);
}

void DesktopClock::ChangeUse(int role, int use) {
  stored_.use[role] = use;
  if (!section_.empty()) settings_.Put(InSection(PictureUseSetting(role), section_), use);
  ReloadIfChanged();
}

void DesktopClock::RemovePicture(int role) {
  stored_.use[role] = 0;
  if (!section_.empty()) {
    settings_.Put(InSection(PictureUseSetting(role), section_), 0);
    settings_.Put(InSection(PicturePathSetting(role), section_), std::string());
  }
  ReloadIfChanged();
}

void DesktopClock::Reload() {
  StopTimer();
  LoadSkin();
  ResetCaches();
  StartTimer();
}

void DesktopClock::OnDropFiles(HDROP drop) {
  const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  if (count == 0) {
    ::DragFinish(drop);
    return;
  }
  std::vector<char> name(::DragQueryFileA(drop, 0, nullptr, 0) + 1, '\0');
  ::DragQueryFileA(drop, 0, name.data(), static_cast<UINT>(name.size()));
  const std::string path = name.data();
  const int role = dropRole_;
  dropRole_ = -1;
  if (!imaging::IsLoadableImage(path)) {
    ::DragFinish(drop);
    return;
  }
  ::SetFocus(Hwnd());
  if (role >= 0 && role < kRoleCount) {
    TakePicture(role, path);
  } else {
    RoleQuestion question;
    const int chosen = question.Ask(::GetActiveWindow());
    if (chosen >= 0) TakePicture(chosen, path);
  }
  ::DragFinish(drop);
}

void DesktopClock::TakePicture(int role, const std::string& path) {
  if (!section_.empty()) {
    settings_.Put(InSection(PicturePathSetting(role), section_), path);
    settings_.Put(InSection(PictureUseSetting(role), section_), 1);
  }
  Reload();
  if (notify_) ::SendMessageA(notify_, kPictureChangedMessage, static_cast<WPARAM>(role), static_cast<LPARAM>(role));
}

}  // namespace clk
