// Docks a window to a screen edge as an application desktop toolbar: the shell reserves its
// space. Also floats it, drags it between edges with an inverted frame, hides it (auto-hide)
// and slides it back, and keeps only the border facing the screen interior for sizing.
#pragma once
#include "framework/win32.h"
#include "framework/core/dock_geometry.h"

namespace fw {

class AppBarDock {
 public:
  static constexpr UINT_PTR kHideTimer = 1;  // 500 ms: hide when not in use
  static constexpr UINT_PTR kShowTimer = 2;  // 50 ms: show when touched
  static constexpr UINT kHideCheckMs = 500;
  static constexpr UINT kShowCheckMs = 50;

  AppBarDock();
  ~AppBarDock() = default;
  AppBarDock(const AppBarDock&) = delete;
  AppBarDock& operator=(const AppBarDock&) = delete;

  // The window to dock; its current rectangle becomes the bar's size.
  void Attach(HWND window);
  // Ends a drag, stops the timers and leaves the shell; for the window's end.
  void Detach();
  void SetAllowedEdges(int edges) { allowedEdges_ = edges; }
  void SetSizeRect(const Box& r) { sizeRect_ = r; }
  // A window whose frame is thinner than its sizing zone: the outer `pixels` of it size the
  // window as the system's frame would (0: the system's frame alone).
  void SetSizingZone(int pixels) { sizingZone_ = pixels; }

  void SetEdge(int edge);
  void SetAutoHide(bool on);
  void Register(bool on);
  // Negotiated with the shell and set as the bar's position; QueryRect only asks.
  Box DockRect(int edge);
  Box QueryRect(int edge);
  void Slide(bool show);

  // Runs before the window's own handling of every message; true when it answered it.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  int Edge() const { return edge_; }
  bool Registered() const { return registered_; }
  bool AutoHide() const { return autoHide_; }
  bool Hidden() const { return hidden_; }
  bool Dragging() const { return dragging_; }
  const Box& SizeRect() const { return sizeRect_; }
  const Box& LastFrame() const { return lastFrame_; }
  UINT CallbackMessage() const { return callbackMessage_; }
  static Box Desktop();

 private:
  Box Negotiate(int edge, bool setPosition);
  void MoveTo(const Box& r);
  Box WindowBox() const;
  void OnButtonDown(POINT screen);
  void OnMouseMove(POINT screen);
  void OnButtonUp(POINT screen);
  void EndDrag();
  Box FrameAt(POINT screen);
  void ShowFrame(const Box& frame);
  void EraseFrame();
  LRESULT OnNcHitTest(LPARAM lParam);
  void OnHideTimer();
  void OnShowTimer();
  void OnActivate(bool active);
  void OnShellNotice(WPARAM notice, LPARAM lParam);
  void OnWindowPosChanged();
  void SlideIn();

  HWND hwnd_ = nullptr;
  Box sizeRect_;
  Box dragRect_;
  Box lastFrame_;
  POINT dragStart_{};
  bool pressed_ = false;
  bool dragging_ = false;
  bool frameShown_ = false;
  UINT callbackMessage_ = 0;
  int allowedEdges_ = kTopAndBottom;
  int edge_ = kEdgeFloat;
  bool registered_ = false;
  bool autoHide_ = false;
  bool hidden_ = false;
  bool moving_ = false;  // our own moves, which must not start a new negotiation
  int sizingZone_ = 0;
};

}  // namespace fw
