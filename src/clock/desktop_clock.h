// The desktop clock: a borderless window on the desktop composing its skin pictures (background,
// dial, hands rotated to the time) with the drawn parts of its ClockFace lying over it.
#pragma once
#include <string>

#include "clock/clock_face.h"
#include "clock/core/clock_options.h"
#include "clock/core/skin_roles.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "imaging/dib_image.h"

namespace clk {

// Sent to the notify window after a dropped picture was taken; both parameters carry the role.
constexpr UINT kPictureChangedMessage = WM_APP + 0x48;

class DesktopClock : public fw::Dialog {
 public:
  static constexpr UINT_PTR kTimerId = 1000;
  static constexpr UINT kTimerPeriod = 200;

  explicit DesktopClock(sys::SettingsStore& settings);
  ~DesktopClock() override;

  // The window from template 261; `owner` is null for the desktop clock.
  HWND CreateClockWindow(HWND owner);
  void ShowClock(bool show, bool topmost);
  void SetFixed(bool on);
  void SetSize(int width, int height);
  void SavePlacement();
  // Placement (when read placement is set), shown parts and transparencies from the section;
  // sizes below the minimum are raised to it.
  void ReadStoredOptions();

  // Skins.
  void ReadSkinSettings();
  void LoadSkin();
  void ReloadIfChanged();
  // Composes the current local time into `dc` (holding the output buffer) and shows it.
  void RenderFrame(HDC dc);
  // The same for a given time (hour 0-23).
  void RenderFrameAt(HDC dc, int hour, int minute, int second);
  void ResetCaches();
  // A frame now; without `forced` only when the time shown has to change.
  void Tick(bool forced);
  // Stops the timer, loads the skin anew, resets the caches and starts the timer again.
  void Reload();

  void SetSection(const std::string& section) { section_ = section; }
  const std::string& Section() const { return section_; }
  void SetNotifyWindow(HWND window) { notify_ = window; }
  void SetReadPlacement(bool on) { readPlacement_ = on; }
  void SetDropRole(int role) { dropRole_ = role; }
  // Before the window exists: the size it is made with when placement is not read.
  void SetClockSize(int width, int height) {
    options_.width = width;
    options_.height = height;
  }

  ClockFace& Face() { return face_; }
  bool Layered() const { return layered_; }
  int Width() const { return options_.width; }
  int Height() const { return options_.height; }

  const std::string& Path(int role) const { return stored_.path[role]; }
  int Use(int role) const { return stored_.use[role]; }
  void SetUse(int role, int use) { stored_.use[role] = use; }
  const std::string& EffectivePath(int role) const { return effective_.path[role]; }
  int EffectiveUse(int role) const { return effective_.use[role]; }
  const std::string& Signature() const { return signature_; }
  const imaging::DibImage& RoleImage(int role) const { return images_[role]; }

  int TrBg() const { return options_.trBg; }
  int TrZb() const { return options_.trZb; }
  void SetTrBg(int value) { options_.trBg = value; }
  void SetTrZb(int value) { options_.trZb = value; }
  bool ShowSek() const { return options_.showSek; }
  bool ShowZb() const { return options_.showZb; }
  // Switches the second hand and repaints at once: the overlay's flag changes first and its
  // remembered time is forgotten, so that no frozen hand stays and the not-xor erase of a hand
  // that was never drawn cannot leave a ghost.
  void SetShowSek(bool on);
  void SetShowZb(bool on) { options_.showZb = on; }
  // The same, redrawn and stored in the clock's section.
  void ChangeTrBg(int value);
  void ChangeTrZb(int value);
  void ChangeShowSek(bool on);
  void ChangeShowZb(bool on);
  void ChangeUse(int role, int use);
  // Stores the picture of a role (and uses it), reloads and tells the notify window.
  void TakePicture(int role, const std::string& path);
  // Stores no picture for the role and stops using it.
  void RemovePicture(int role);

 private:
  LRESULT OnInit(fw::Msg& m);
  void TakeDefaultSizeForDpi(sys::SettingsValues& store);
  void OnDropFiles(HDROP drop);
  void StartTimer();
  void StopTimer();
  void RebuildBuffers();
  // Whether the layer cache has pictures to hold (background, dial, hour or minute hand).
  bool ComposesLayers() const;
  void RecomposeLayers(int hour, int minute);
  void DrawRotated(HDC dc, imaging::DibImage& image, int angle, int alpha);
  bool Loaded(int role) const { return effective_.use[role] != 0 && !images_[role].IsEmpty(); }

  sys::SettingsStore& settings_;
  ClockFace face_;
  HWND notify_ = nullptr;
  std::string section_;
  bool readPlacement_ = true;
  ClockOptions options_;
  int dropRole_ = -1;
  UINT_PTR timer_ = 0;

  SkinChoice stored_;
  SkinChoice effective_;
  std::string signature_;
  imaging::DibImage images_[kRoleCount];
  imaging::DibImage mask_;
  bool layered_ = false;
  fw::Bitmap output_;
  fw::Bitmap layerCache_;
  // Made once: a frame selects its bitmaps into these rather than making DCs every second.
  fw::MemoryDC frameDc_;   // output_ while a frame is drawn
  fw::MemoryDC layerDc_;   // layerCache_ while it is composed or blended
  fw::MemoryDC sourceDc_;  // a rotated picture while it is blended
  void* cacheBits_ = nullptr;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  int cachedHour_ = -1;
  int cachedMinute_ = -1;
  int lastSecond_ = -1;
  int presentationAlpha_ = 255;
};

}  // namespace clk
