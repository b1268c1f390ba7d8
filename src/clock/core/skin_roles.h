// The five parts of a clock skin, their stored names, angles and constant alphas, and the
// numbers the settings page shows for them.
#pragma once
#include <functional>
#include <string>

#include "imaging/core/fit_rect.h"

namespace clk {

enum Role { kBackground = 0, kDial = 1, kHourHand = 2, kMinuteHand = 3, kSecondHand = 4, kRoleCount = 5 };

// "Hintergrund", "Ziffernblatt", "Uhrzeiger", "Minutenzeiger", "Sekundenzeiger"; empty outside 0-4.
const char* RoleName(int role);

// Degrees clockwise from 12 o'clock for the role's picture at the given time.
int RoleAngle(int role, int hour, int minute, int second);

// Constant alpha of a layer: above 255 gives 255, below 25 gives 15.
int ClampLayerAlpha(int value);

// Opacity of the drawn-hands overlay in percent: trunc(TR_ZB x 100 / 255).
int OverlayAlphaPercent(int trZb);

// Label under a transparency slider: "%d %%" of trunc((255 - value) x 100 / 255).
std::string TransparencyLabel(int value);

struct SkinChoice {
  std::string path[kRoleCount];
  int use[kRoleCount] = {0, 0, 0, 0, 0};
};

struct DownloadedPicture {
  bool flagged = false;  // "Download" / "Desktopuhr " + role name is non-zero
  std::string path;      // "DownloadPath" / role name
};

// The pictures actually shown: a flagged download that can be opened replaces the stored
// choice and counts as used.
SkinChoice ApplyDownloads(const SkinChoice& stored, const DownloadedPicture (&downloads)[kRoleCount],
                          const std::function<bool(const std::string&)>& canOpen);

// Effective path and use of every role in order; equal signatures need no reload.
std::string SkinSignature(const SkinChoice& effective);

// Where a width x height background is stretched inside its width x width square: cropped to
// its middle, so that a wide or tall picture fills the round clock.
imaging::Rect BackgroundSquare(int width, int height);

}  // namespace clk
