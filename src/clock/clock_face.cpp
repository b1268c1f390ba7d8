/*
 * Draws an analogue clock in an overlay dialog and keeps it current with a timer. The constructor
 * reads the hand settings and registers the handlers; OnInit then restores size and place,
 * computes the geometry and starts the timer if the clock is meant to run. A tick can invalidate
 * the window, draw hands directly or just store the time, while Paint rebuilds the whole picture
 * from the background up. The time the hands stand for is kept in last_, and the time at the
 * previous tick in seen_.
 */
#include "clock/clock_face.h"

#include "system/settings_store.h"
#include "clock/core/clock_placement.h"
#include "clock/screen_limits.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "imaging/bitmap_tools.h"
#include "imaging/layered.h"
#include "res/clock_ids.h"

namespace clk {

namespace {

constexpr COLORREF kOutlineColour = 0x100000;
constexpr COLORREF kShadowColour = 0x5C5C5C;
constexpr COLORREF kSecondHandColour = 0xDEDEDE;

RECT WorkArea() {
  // Preset to the whole primary screen, so a failed work area query still leaves a usable
  // rectangle.
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

void FillEdge(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT r{left, top, right, bottom};
  imaging::FillSolid(dc, r, colour);
}

}  // namespace

HandTime LocalHandTime() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  // The remainder maps 15 to 3 and both 0 and 12 to 0.
  return HandTime{now.wHour % 12, now.wMinute, now.wSecond};
}

ClockFace::ClockFace(sys::SettingsStore& settings) : settings_(settings) {
  handColour_ = static_cast<COLORREF>(settings_.Get(kHandColourSetting));
  shadow_ = settings_.Get(kHandShadowSetting) != 0;
  last_ = LocalHandTime();
  OnMessage(WM_INITDIALOG, [this](fw::Msg& m) { return OnInit(m); });
  OnTimer(kTimerId, [this](fw::Msg&) {
    OnTick();
    return LRESULT{0};
  });
  OnMessage(WM_ERASEBKGND, [this](fw::Msg& m) {
    RECT client;
    ::GetClientRect(m.hwnd, &client);
    // For this message wParam carries the device context, and the result 1 tells Windows that the
    // background is done.
    imaging::FillSolid(reinterpret_cast<HDC>(m.wParam), client, backgroundColour_);
    return LRESULT{1};
  });
  OnMessage(WM_PAINT, [this](fw::Msg&) {
    Paint();
    return LRESULT{0};
  });
  OnMessage(WM_LBUTTONDOWN, [this](fw::Msg& m) {
    // A press anywhere on the face is passed on as a press on a title bar, which starts the
    // system's own window dragging. With a drag target set, that window is moved instead of the
    // overlay.
    HWND target = dragTarget_ ? dragTarget_ : m.hwnd;
    ::PostMessageA(target, WM_NCLBUTTONDOWN, HTCAPTION, m.lParam);
    return LRESULT{0};
  });
  OnMessage(WM_SETCURSOR, [this](fw::Msg&) {
    ::SetCursor(handCursor_);
    // TRUE ends the cursor handling here; otherwise default processing could put the class cursor
    // back.
    return LRESULT{TRUE};
  });
  OnMessage(WM_SIZE, [this](fw::Msg& m) {
    ComputeGeometry();
    m.handled = false;
    return LRESULT{0};
  });
  // The overlay has no buttons: Enter and Escape must not destroy it.
  OnCommand(IDOK, [](fw::Msg&) { return LRESULT{0}; });
  OnCommand(IDCANCEL, [](fw::Msg&) { return LRESULT{0}; });
}

ClockFace::~ClockFace() {
  // The placement is read from the live window, so it has to be stored before Destroy. If the
  // window is already gone, the stored values stay as they are.
  if (Hwnd() && ::IsWindow(Hwnd())) {
    StorePlacement();
    SetRunning(false);
  }
  Destroy();
}

HWND ClockFace::CreateOverlay(HWND owner) { return Create(IDD_CLOCK_OVERLAY, owner); }

LRESULT ClockFace::OnInit(fw::Msg& m) {
  fw::KeepPixelsOnDpiChange(m.hwnd);  // lies exactly over the clock window
  handCursor_ = ::LoadCursorA(nullptr, IDC_HAND);
  const std::int32_t size = settings_.Get(kFaceSizeSetting);
  if (size != 0) {
    // The clock gives the overlay its own size later; a huge stored one must not come first.
    const int largest = LargestScreenSide();
    width_ = LowOf(size) < largest ? LowOf(size) : largest;
    height_ = HighOf(size) < largest ? HighOf(size) : largest;
    ::SetWindowPos(m.hwnd, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyExStyle(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  }
  // Replaces a percentage set before the overlay existed, so a caller's own value has to be set
  // after CreateOverlay.
  SetAlphaPercent(100);
  const std::int32_t pos = settings_.Get(kFaceCentreSetting);
  const RECT w = WorkArea();
  const RECT wr = WindowRect();
  const Rect placed = PlaceCentred(wr.right - wr.left, wr.bottom - wr.top, pos != 0, Point{LowOf(pos), HighOf(pos)},
                                   Rect{w.left, w.top, w.right, w.bottom});
  ::SetWindowPos(m.hwnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ComputeGeometry();
  // running_ starts as true, so the timer normally starts here. A SetRunning(false) made before
  // the window existed has only changed the flag and keeps the timer off.
  if (running_) SetRunning(true);
  return TRUE;
}

void ClockFace::StorePlacement() {
  const RECT r = WindowRect();
  // The centre is stored rather than the corner, matching PlaceCentred, which takes a centre when
  // OnInit places the window.
  const Point centre = CentreOf(Rect{r.left, r.top, r.right, r.bottom});
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
  settings_.Put(kFaceCentreSetting, PackPair(centre.x, centre.y));
  settings_.Put(kFaceSizeSetting, PackPair(width_, height_));
}

void ClockFace::ComputeGeometry() {
  if (!Hwnd()) return;
  const RECT client = ClientRect();
  // New geometry moves every hand, so the whole window is repainted. It is invalidated without
  // erasing because Paint fills the background itself.
  geometry_ = clk::ComputeGeometry(client.right - client.left, client.bottom - client.top);
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void ClockFace::SetAlphaPercent(int percent) {
  alphaPercent_ = percent;
  if (Hwnd()) imaging::SetWindowAlphaPercent(Hwnd(), percent, backgroundColour_);
}

void ClockFace::DrawHand(HDC dc, int value, HandKind kind, bool draw) {
  const HandOutline shape = HandShape(geometry_, value, kind, last_.minute);
  POINT points[4];
  for (int i = 0; i < shape.count; ++i) points[i] = POINT{shape.points[i].x, shape.points[i].y};

  // The DC's own pen and brush take each colour in turn: drawing the hands every second makes
  // no GDI object.
  fw::SelectGuard selectPen(dc, ::GetStockObject(DC_PEN));
  if (kind == HandKind::Second) {
    // Drawing the same line twice restores the pixels: erasing is drawing again.
    ::SetDCPenColor(dc, kSecondHandColour);
    // The mode writes NOT (pixel XOR pen). On a black channel the pen's 0xDE gives 0x21, and the
    // second pass turns 0x21 back into 0x00. The old mode must return afterwards, because the
    // filled hands drawn on the same device context have to overwrite pixels.
    const int oldMode = ::SetROP2(dc, R2_NOTXORPEN);
    ::MoveToEx(dc, points[0].x, points[0].y, nullptr);
    ::LineTo(dc, points[1].x, points[1].y);
    ::SetROP2(dc, oldMode);
    return;
  }

  fw::SelectGuard selectBrush(dc, ::GetStockObject(DC_BRUSH));
  if (shadow_) {
    const int offset = ShadowOffset(geometry_.radiusY);
    POINT moved[4];
    for (int i = 0; i < 4; ++i) moved[i] = POINT{points[i].x + offset, points[i].y + offset};
    ::SetDCBrushColor(dc, kShadowColour);
    ::SetDCPenColor(dc, kShadowColour);
    ::Polygon(dc, moved, 4);
  }
  ::SetDCBrushColor(dc, draw ? handColour_ : backgroundColour_);
  ::SetDCPenColor(dc, draw ? kOutlineColour : backgroundColour_);
  ::Polygon(dc, points, 4);
}

void ClockFace::DrawTicks(HDC dc) {
  if (!showTicks_ || !showMinuteTicks_) return;
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
  for (const Point& p : TickMarkCentres(geometry_)) {
    // A raised 2 x 2 frame: light top and left edge, dark bottom and right edge.
    const int l = p.x - 1, t = p.y - 1, r = p.x + 1, b = p.y + 1;
    // Right and bottom are exclusive. A centre of (50, 50) gives l = t = 49 and r = b = 51, so the
    // frame covers pixels 49 and 50 each way: (49, 49) is light and the other three are dark.
    FillEdge(dc, l, t, r - 1, t + 1, light);
    FillEdge(dc, l, t, l + 1, b - 1, light);
    FillEdge(dc, r - 1, t, r, b, dark);
    FillEdge(dc, l, b - 1, r, b, dark);
  }
}

void ClockFace::DrawHands(HDC dc, int hour, int minute, int second, bool full) {
  const HandTime now{hour, minute, second};
  for (const HandStroke& s : PlanHandUpdate(last_, now, shown_, full)) DrawHand(dc, s.value, s.kind, s.draw);
  last_ = now;
}

void ClockFace::SetRunning(bool on) {
  running_ = on;
  if (!Hwnd()) return;
  if (on) {
    // While the timer runs, another start must not draw the hands again: a second stroke would
    // take the second hand away.
    if (timerId_) return;
    {
      fw::WindowDC dc(Hwnd());
      if (!geometry_.Computed()) ComputeGeometry();
      DrawHands(dc.Get(), last_.hour, last_.minute, last_.second, true);
    }
    timerId_ = ::SetTimer(Hwnd(), kTimerId, kTimerPeriod, nullptr);
  } else if (timerId_) {
    ::KillTimer(Hwnd(), timerId_);
    timerId_ = 0;
  }
}

void ClockFace::OnTick() {
  const HandTime now = LocalHandTime();
  // The timer fires about five times a second, so many ticks see an unchanged time. Comparing with
  // seen_ rather than last_ lets ForgetSeenTime force a fresh decision without changing the time
  // the hands stand for.
  const OverlayTick t = DecideOverlayTick(seen_, now, shown_.second);
  if (t.repaintAll) ::InvalidateRect(Hwnd(), nullptr, TRUE);
  if (t.drawHands) {
    fw::WindowDC dc(Hwnd());
    DrawHands(dc.Get(), now.hour, now.minute, now.second, false);
  } else if (t.storeOnly) {
    // Nothing is drawn, but last_ still follows the clock, so the next Paint shows the current
    // time.
    last_ = now;
  }
  seen_ = now;
}

void ClockFace::Paint() {
  fw::PaintDC paint(Hwnd());
  if (!geometry_.Computed()) ComputeGeometry();
  // A repaint without erasing would draw the second hand a second time, and drawing it twice
  // (R2_NOTXORPEN) takes it away again: start from the background every time.
  imaging::FillSolid(paint.Get(), ClientRect(), backgroundColour_);
  DrawTicks(paint.Get());
  // Uses last_ instead of asking for the time again, so that the second hand on screen is the one
  // the next tick will erase.
  DrawHands(paint.Get(), last_.hour, last_.minute, last_.second, true);
}

}  // namespace clk
