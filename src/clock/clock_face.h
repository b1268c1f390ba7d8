// The drawn clock: tick marks, hour and minute hands with their shadow, and the one-pixel second
// hand, in an overlay window that lies over the clock window (layered mode), or drawn by the
// clock straight into its frame (without layered windows).
#pragma once
#include "clock/core/clock_options.h"
#include "clock/core/face_geometry.h"
#include "clock/core/hand_updates.h"
#include "framework/dialog.h"
#include "framework/win32.h"
#include "system/settings_store.h"

namespace clk {

class ClockFace : public fw::Dialog {
 public:
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriod = 200;
  static constexpr COLORREF kDefaultHandColour = kHandColourSetting.def;

  explicit ClockFace(sys::SettingsStore& settings);
  ~ClockFace() override;

  // The overlay from template 222, owned by `owner`.
  HWND CreateOverlay(HWND owner);

  void ComputeGeometry();
  void DrawHand(HDC dc, int value, HandKind kind, bool draw);
  void DrawTicks(HDC dc);
  void DrawHands(HDC dc, int hour, int minute, int second, bool full);
  void SetRunning(bool on);

  // Geometry from a size without a window: the clock's own non-layered frame.
  void SetGeometry(const FaceGeometry& geometry) { geometry_ = geometry; }
  const FaceGeometry& Geometry() const { return geometry_; }

  void SetDragTarget(HWND target) { dragTarget_ = target; }
  bool Shadow() const { return shadow_; }
  void SetShadow(bool on) { shadow_ = on; }
  COLORREF HandColour() const { return handColour_; }
  void SetHandColour(COLORREF colour) { handColour_ = colour; }
  COLORREF BackgroundColour() const { return backgroundColour_; }

  void ShowParts(bool hour, bool minute, bool second, bool ticks) {
    shown_ = ShownHands{hour, minute, second};
    showTicks_ = ticks;
    showMinuteTicks_ = ticks;
  }
  void SetShowSecondHand(bool on) { shown_.second = on; }
  const ShownHands& Shown() const { return shown_; }
  bool ShowsTicks() const { return showTicks_ && showMinuteTicks_; }

  // Forgets the time seen by the timer, so that its next tick draws anew.
  void ForgetSeenTime() { seen_ = HandTime{-1, -1, -1}; }
  const HandTime& Last() const { return last_; }
  // The time the hands are drawn for, without drawing: the hour hand creeps with this minute.
  void SetLast(const HandTime& time) { last_ = time; }
  bool Running() const { return timerId_ != 0; }

  void SetAlphaPercent(int percent);
  int AlphaPercent() const { return alphaPercent_; }

 private:
  LRESULT OnInit(fw::Msg& m);
  void OnTick();
  void Paint();
  void StorePlacement();

  sys::SettingsStore& settings_;
  HWND dragTarget_ = nullptr;
  bool shadow_ = true;
  HCURSOR handCursor_ = nullptr;  // shared system cursor, not destroyed
  COLORREF handColour_ = kDefaultHandColour;
  COLORREF backgroundColour_ = 0;
  FaceGeometry geometry_;
  HandTime last_;
  HandTime seen_{-1, -1, -1};
  UINT_PTR timerId_ = 0;
  bool running_ = true;
  ShownHands shown_;
  bool showTicks_ = true;
  bool showMinuteTicks_ = true;
  int alphaPercent_ = 100;
  int width_ = 250;
  int height_ = 250;
};

// The local time as the face shows it: hour 0-11.
HandTime LocalHandTime();

}  // namespace clk
