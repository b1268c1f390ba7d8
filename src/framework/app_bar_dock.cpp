/*
 * Ties a window to a screen edge through SHAppBarMessage, and drags, hides and slides it.
 * HandleMessage passes window messages to handlers that share edge_, hidden_, moving_ and
 * sizeRect_. Docking goes through SetEdge, which registers with the shell, negotiates a rectangle
 * and moves the window; a drag merely draws a frame until the button is released and then ends in
 * SetEdge too. Attach has to come first, since SetEdge and HandleMessage do nothing while hwnd_ is
 * null.
 */
#include "framework/app_bar_dock.h"

#include "framework/handles.h"

namespace fw {
namespace {

constexpr int kFramePixels = 3;
constexpr int kShowMarginLeft = 48;
constexpr int kShowMarginRight = 96;

RECT ToRect(const Box& b) { return RECT{b.left, b.top, b.right, b.bottom}; }
Box FromRect(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

bool Contains(const Box& b, POINT p) { return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom; }

// An 8 x 8 checkerboard brush: every second pixel inverted.
HBRUSH DitherBrush() {
  // CreateBitmap expects rows aligned to 16 bits, hence a WORD per row although 8 pixels need one
  // byte. 0x55 is 01010101 and 0xAA is 10101010, so neighbouring rows are offset by one pixel.
  static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  fw::Bitmap pattern(::CreateBitmap(8, 8, 1, 1, rows));
  return pattern ? ::CreatePatternBrush(pattern.Get()) : nullptr;
}

// The frame is drawn by inversion, so drawing it twice erases it.
void InvertFrame(const Box& b) {
  fw::WindowDC screen(nullptr);
  fw::Brush brush(DitherBrush());
  fw::SelectGuard select(screen.Get(), brush.Get());
  // The side strips start t below the top and are 2 * t shorter than the box, so no corner is
  // inverted twice, which would make it vanish. A box 40 high gets side strips of 34.
  const int w = b.Width(), h = b.Height(), t = kFramePixels;
  ::PatBlt(screen.Get(), b.left, b.top, w, t, PATINVERT);
  ::PatBlt(screen.Get(), b.left, b.bottom - t, w, t, PATINVERT);
  ::PatBlt(screen.Get(), b.left, b.top + t, t, h - 2 * t, PATINVERT);
  ::PatBlt(screen.Get(), b.right - t, b.top + t, t, h - 2 * t, PATINVERT);
}

// Relies on the hit codes of the four borders and four corners being consecutive numbers.
bool IsSizingBorder(LRESULT hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

// Turns the bit set from BorderAt into a hit code. Zero, and pairs of opposite edges as a very
// narrow window can produce, count as client area.
LRESULT HitOfBorder(int border) {
  switch (border) {
    case kEdgeLeft: return HTLEFT;
    case kEdgeRight: return HTRIGHT;
    case kEdgeTop: return HTTOP;
    case kEdgeBottom: return HTBOTTOM;
    case kEdgeLeft | kEdgeTop: return HTTOPLEFT;
    case kEdgeRight | kEdgeTop: return HTTOPRIGHT;
    case kEdgeLeft | kEdgeBottom: return HTBOTTOMLEFT;
    case kEdgeRight | kEdgeBottom: return HTBOTTOMRIGHT;
    default: return HTCLIENT;
  }
}

// The one border a docked bar may be sized with: the one facing the screen interior.
LRESULT InnerBorder(int edge) {
  switch (edge) {
    case kEdgeTop: return HTBOTTOM;
    case kEdgeBottom: return HTTOP;
    case kEdgeLeft: return HTRIGHT;
    case kEdgeRight: return HTLEFT;
    default: return HTNOWHERE;
  }
}

}  // namespace

// Register hands this number to the shell for its notices, and HandleMessage compares incoming
// messages with it.
AppBarDock::AppBarDock() : callbackMessage_(::RegisterWindowMessageA("AppBar Callback Message")) {}

void AppBarDock::Attach(HWND window) {
  hwnd_ = window;
  sizeRect_ = WindowBox();
}

void AppBarDock::Detach() {
  // A second call ends here. hwnd_ is cleared after the clean-up because EndDrag, the timers and
  // Register still need it; Register would return at once without it.
  if (!hwnd_) return;
  EndDrag();
  ::KillTimer(hwnd_, kHideTimer);
  ::KillTimer(hwnd_, kShowTimer);
  Register(false);
  hwnd_ = nullptr;
  edge_ = kEdgeFloat;
  hidden_ = false;
}

Box AppBarDock::Desktop() {
  RECT r{};
  ::GetWindowRect(::GetDesktopWindow(), &r);
  return FromRect(r);
}

Box AppBarDock::WindowBox() const {
  RECT r{};
  if (hwnd_) ::GetWindowRect(hwnd_, &r);
  return FromRect(r);
}

void AppBarDock::MoveTo(const Box& r) {
  // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns, so the flag is still set when
  // OnWindowPosChanged runs.
  moving_ = true;
  ::SetWindowPos(hwnd_, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  moving_ = false;
}

void AppBarDock::Register(bool on) {
  if (on == registered_ || !hwnd_) return;
  APPBARDATA data{sizeof data};
  data.hWnd = hwnd_;
  data.uCallbackMessage = callbackMessage_;
  if (on) {
    // Stays false when the shell refuses the bar, so the next SetEdge to a screen edge tries
    // again.
    registered_ = ::SHAppBarMessage(ABM_NEW, &data) != 0;
  } else {
    ::SHAppBarMessage(ABM_REMOVE, &data);
    registered_ = false;
  }
}

void AppBarDock::SetEdge(int edge) {
  if (!hwnd_) return;
  if (edge == kEdgeFloat) {
    Register(false);
    ::KillTimer(hwnd_, kHideTimer);
    // Set before the move, so that OnWindowPosChanged takes its floating branch and records the
    // new rectangle.
    edge_ = kEdgeFloat;
    hidden_ = false;
    MoveTo(sizeRect_);
    return;
  }
  if (!registered_) Register(true);
  // Taken only when leaving the floating state: between two edges the window has the shape of a
  // strip, which would overwrite the remembered floating size. It must precede DockRect, which
  // reads sizeRect_.
  if (edge_ == kEdgeFloat) sizeRect_ = WindowBox();
  APPBARDATA data{sizeof data};
  data.hWnd = hwnd_;
  data.uEdge = static_cast<UINT>(ShellEdge(edge));
  data.lParam = autoHide_ ? TRUE : FALSE;
  ::SHAppBarMessage(ABM_SETAUTOHIDEBAR, &data);
  const Box r = DockRect(edge);
  edge_ = edge;
  hidden_ = false;
  MoveTo(r);
  if (autoHide_)
    ::SetTimer(hwnd_, kHideTimer, kHideCheckMs, nullptr);
  else
    ::KillTimer(hwnd_, kHideTimer);
}

void AppBarDock::SetAutoHide(bool on) {
  if (on == autoHide_) return;
  // Leaving the shell first makes SetEdge register afresh and announce the new auto-hide state. A
  // floating bar just stays floating.
  Register(false);
  autoHide_ = on;
  SetEdge(edge_);
}

Box AppBarDock::Negotiate(int edge, bool setPosition) {
  const int width = sizeRect_.Width(), height = sizeRect_.Height();
  APPBARDATA data{sizeof data};
  data.hWnd = hwnd_;
  data.uEdge = static_cast<UINT>(ShellEdge(edge));
  // Proposal, query, correction: the shell may move the docked side to clear other bars, which
  // leaves the strip too thin. On a 1920 x 1080 desktop a bottom bar 60 high proposes 1020 to
  // 1080; if the shell moves the bottom to 1040, ReapplySize makes it 980 to 1040.
  data.rc = ToRect(ProposeDockRect(Desktop(), edge, width, height));
  ::SHAppBarMessage(ABM_QUERYPOS, &data);
  data.rc = ToRect(ReapplySize(FromRect(data.rc), edge, width, height));
  // ABM_SETPOS reserves the space and may adjust data.rc once more, so the result is read after
  // it. Without it nothing is reserved, which lets FrameAt ask repeatedly during a drag.
  if (setPosition) ::SHAppBarMessage(ABM_SETPOS, &data);
  return FromRect(data.rc);
}

Box AppBarDock::DockRect(int edge) { return Negotiate(edge, true); }
Box AppBarDock::QueryRect(int edge) { return Negotiate(edge, false); }

void AppBarDock::Slide(bool show) {
  const Box start = WindowBox();
  const Travel travel = SlideTravel(edge_, start.Width(), start.Height(), show);
  const int duration = show ? kSlideInMs : kSlideOutMs;
  HANDLE thread = ::GetCurrentThread();
  const int priority = ::GetThreadPriority(thread);
  ::SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
  // Held for the whole slide, since each step sends a position message that would otherwise be
  // taken for sizing by the user.
  moving_ = true;
  const DWORD begin = ::GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick counter wraps to zero during the slide.
    const DWORD elapsed = ::GetTickCount() - begin;
    if (elapsed >= static_cast<DWORD>(duration)) break;
    // The place follows from the time passed, not from a step count, so a slow machine shows fewer
    // steps but takes no longer.
    const Box frame = SlideFrame(start, travel, static_cast<int>(elapsed), duration);
    ::SetWindowPos(hwnd_, nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(show ? hwnd_ : ::GetDesktopWindow());
    ::Sleep(5);  // a step every few milliseconds is smooth; spinning would only burn the core
  }
  ::SetThreadPriority(thread, priority);
  // The loop ends without drawing the last place, so the full travel is applied here.
  const Box end = SlideFrame(start, travel, duration, duration);
  ::SetWindowPos(hwnd_, nullptr, end.left, end.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  moving_ = false;
}

void AppBarDock::SlideIn() {
  Slide(true);
  // OnHideTimer stopped its timer when it hid the bar; it has to be started again or the bar would
  // not hide a second time.
  hidden_ = false;
  ::SetTimer(hwnd_, kHideTimer, kHideCheckMs, nullptr);
}

void AppBarDock::OnHideTimer() {
  if (edge_ == kEdgeFloat || !autoHide_) {
    ::KillTimer(hwnd_, kHideTimer);
    return;
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  HWND foreground = ::GetForegroundWindow();
  // The bar stays while the cursor is over it, while no window is in the foreground, or while the
  // bar or a window it owns, such as a dialog, is. The timer keeps running, so the test is
  // repeated 500 ms later.
  if (Contains(WindowBox(), cursor) || !foreground || foreground == hwnd_ ||
      ::GetWindow(foreground, GW_OWNER) == hwnd_)
    return;
  ::KillTimer(hwnd_, kHideTimer);
  if (!hidden_) {
    hidden_ = true;
    Slide(false);
  }
}

void AppBarDock::OnShowTimer() {
  ::KillTimer(hwnd_, kShowTimer);
  // The timer fires once per start, and the state may have changed since OnNcHitTest started it.
  if (edge_ == kEdgeFloat || !autoHide_ || !hidden_) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  Box touch = WindowBox();
  touch.left += kShowMarginLeft;
  touch.right -= kShowMarginRight;
  if (Contains(touch, cursor)) SlideIn();
}

void AppBarDock::OnActivate(bool active) {
  APPBARDATA data{sizeof data};
  data.hWnd = hwnd_;
  ::SHAppBarMessage(ABM_ACTIVATE, &data);
  // Activation without the mouse, by keyboard for instance, also brings a hidden bar back.
  if (active && edge_ != kEdgeFloat && autoHide_ && hidden_) SlideIn();
}

void AppBarDock::OnShellNotice(WPARAM notice, LPARAM lParam) {
  switch (notice) {
    case ABN_STATECHANGE: {
      APPBARDATA data{sizeof data};
      data.hWnd = hwnd_;
      // The bar follows the taskbar's own always-on-top setting.
      const UINT_PTR state = ::SHAppBarMessage(ABM_GETSTATE, &data);
      ::SetWindowPos(hwnd_, (state & ABS_ALWAYSONTOP) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    }
    case ABN_POSCHANGED:
      // Another bar or the taskbar changed its space, so the rectangle is negotiated again.
      if (edge_ != kEdgeFloat) MoveTo(DockRect(edge_));
      break;
    // The notice comes with a nonzero lParam before windows are cascaded or tiled and with zero
    // afterwards; hiding the bar keeps it out of the arrangement.
    case ABN_WINDOWARRANGE:
      ::ShowWindow(hwnd_, lParam ? SW_HIDE : SW_SHOWNA);
      break;
    default:  // ABN_FULLSCREENAPP: nothing to do
      break;
  }
}

void AppBarDock::OnWindowPosChanged() {
  if (edge_ == kEdgeFloat) {
    // Tracks each move and resize while floating, so that undocking can restore the last floating
    // place.
    sizeRect_ = WindowBox();
    return;
  }
  if (moving_ || hidden_) return;
  // The user sized the docked bar on its inner border: keep the new thickness, dock again.
  const Box now = WindowBox();
  // Only the thickness is taken over; the other dimension keeps its floating value. A top bar
  // pulled from 60 to 80 high changes sizeRect_ to a height of 80 and leaves its width alone.
  if (edge_ == kEdgeTop || edge_ == kEdgeBottom)
    sizeRect_.bottom = sizeRect_.top + now.Height();
  else
    sizeRect_.right = sizeRect_.left + now.Width();
  const Box r = DockRect(edge_);
  if (!(r == now)) MoveTo(r);
  APPBARDATA data{sizeof data};
  data.hWnd = hwnd_;
  ::SHAppBarMessage(ABM_WINDOWPOSCHANGED, &data);
}

LRESULT AppBarDock::OnNcHitTest(LPARAM lParam) {
  LRESULT hit = ::DefWindowProcA(hwnd_, WM_NCHITTEST, 0, lParam);
  // The extra zone counts only where the system reports client area, so real borders keep their
  // own codes.
  if (hit == HTCLIENT && sizingZone_ > 0)
    hit = HitOfBorder(BorderAt(WindowBox(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), sizingZone_));
  // A hit test on a hidden bar means the cursor touches the visible sliver. Setting the same timer
  // again restarts it, so it fires once the cursor has rested for 50 ms.
  if (autoHide_ && hidden_) ::SetTimer(hwnd_, kShowTimer, kShowCheckMs, nullptr);
  // As client area the caption yields WM_LBUTTONDOWN, which starts this class's drag instead of
  // the system's move loop.
  if (hit == HTCAPTION) return HTCLIENT;
  if (edge_ != kEdgeFloat && IsSizingBorder(hit) && hit != InnerBorder(edge_)) return HTCLIENT;
  return hit;
}

Box AppBarDock::FrameAt(POINT screen) {
  const int edge = EdgeUnderCursor(Desktop(), screen.x, screen.y, allowedEdges_);
  // Near an allowed edge the frame previews the docked strip. Elsewhere the start rectangle
  // follows the cursor: from (500, 300) to (520, 290) it shifts by 20 and -10.
  if (edge != kEdgeFloat) return QueryRect(edge);
  const int dx = screen.x - dragStart_.x, dy = screen.y - dragStart_.y;
  return Box{dragRect_.left + dx, dragRect_.top + dy, dragRect_.right + dx, dragRect_.bottom + dy};
}

void AppBarDock::ShowFrame(const Box& frame) {
  // The old frame must go before lastFrame_ is overwritten, as its place would be lost and its
  // pixels would remain.
  EraseFrame();
  InvertFrame(frame);
  lastFrame_ = frame;
  frameShown_ = true;
}

void AppBarDock::EraseFrame() {
  if (frameShown_) InvertFrame(lastFrame_);
  frameShown_ = false;
}

void AppBarDock::OnButtonDown(POINT screen) {
  ::SetCapture(hwnd_);
  pressed_ = true;
  dragging_ = false;
  dragStart_ = screen;
  if (edge_ == kEdgeFloat) {
    dragRect_ = WindowBox();
  } else {
    const int w = sizeRect_.Width(), h = sizeRect_.Height();
    // A docked bar is dragged at its floating size, centred on the cursor. Adding w after
    // subtracting w / 2 keeps odd sizes: 101 wide runs from x - 50 to x + 51.
    dragRect_ = Box{screen.x - w / 2, screen.y - h / 2, screen.x - w / 2 + w, screen.y - h / 2 + h};
  }
}

void AppBarDock::OnMouseMove(POINT screen) {
  if (!pressed_ || ::GetCapture() != hwnd_) return;
  // The threshold applies until the drag has begun; after that the frame also follows the cursor
  // back to its start.
  if (!dragging_ && !StartsDrag(dragStart_.x, dragStart_.y, screen.x, screen.y)) return;
  dragging_ = true;
  ShowFrame(FrameAt(screen));
}

void AppBarDock::OnButtonUp(POINT screen) {
  if (!pressed_) return;
  // Saved because EndDrag clears dragging_. A plain click ends below without touching the edge.
  const bool dragged = dragging_;
  if (dragged) lastFrame_ = FrameAt(screen);
  EndDrag();
  if (!dragged) return;
  const int edge = EdgeUnderCursor(Desktop(), screen.x, screen.y, allowedEdges_);
  SetEdge(edge);
  // SetEdge has put the floating window back at sizeRect_; this moves it to where it was dropped.
  if (edge == kEdgeFloat) MoveTo(lastFrame_);
}

void AppBarDock::EndDrag() {
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
  // HandleMessage would enter EndDrag again if pressed_ were still set.
  pressed_ = false;
  dragging_ = false;
  EraseFrame();
  if (::GetCapture() == hwnd_) ::ReleaseCapture();
}

bool AppBarDock::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!hwnd_) return false;
  result = 0;
  auto screenPoint = [&] {
    // With the mouse captured, client coordinates can be negative; these macros keep the sign
    // where LOWORD would not.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(hwnd_, &p);
    return p;
  };
  // Registered at run time, so it cannot be a case label.
  if (message == callbackMessage_) {
    OnShellNotice(wParam, lParam);
    return true;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      OnButtonDown(screenPoint());
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(screenPoint());
      // Moves are swallowed only while the button is held; otherwise the window handles them
      // itself.
      return pressed_;
    case WM_LBUTTONUP:
      OnButtonUp(screenPoint());
      return true;
    case WM_CAPTURECHANGED:
      if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) EndDrag();
      return false;
    case WM_NCHITTEST:
      result = OnNcHitTest(lParam);
      return true;
    case WM_TIMER:
      if (wParam == kHideTimer) {
        OnHideTimer();
        return true;
      }
      if (wParam == kShowTimer) {
        OnShowTimer();
        return true;
      }
      return false;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return false;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged();
      return false;  // the default processing sends WM_SIZE and WM_MOVE
    case WM_DESTROY:
      // The handle is still valid during WM_DESTROY, as the timers and the shell's deregistration
      // require.
      Detach();
      return false;
  }
  return false;
}

}  // namespace fw
