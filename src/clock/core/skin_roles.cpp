/*
 * Maps skin roles to names, angles and opacities, and settles which pictures are in force.
 * ApplyDownloads lays downloads over a copy of the stored choice, which itself stays unchanged,
 * and SkinSignature turns the result into a string to compare with an earlier one.
 */
#include "clock/core/skin_roles.h"

#include <cstdio>

namespace clk {

const char* RoleName(int role) {
  static const char* const kNames[kRoleCount] = {"Hintergrund", "Ziffernblatt", "Uhrzeiger", "Minutenzeiger",
                                                 "Sekundenzeiger"};
  return role >= 0 && role < kRoleCount ? kNames[role] : "";
}

int RoleAngle(int role, int hour, int minute, int second) {
  switch (role) {
    case kHourHand:
      // At 15:20 this is 3 * 30 + 10 = 100 degrees; the hour hand moves one degree every two
      // minutes.
      return (hour % 12) * 30 + minute / 2;
    case kMinuteHand:
      return minute * 6;
    case kSecondHand:
      return second * 6;
    default:
      return 0;
  }
}

int ClampLayerAlpha(int value) {
  if (value > 255) return 255;
  if (value < 25) return 15;
  return value;
}

int OverlayAlphaPercent(int trZb) { return static_cast<int>(trZb * 0.3921568627450981); }

std::string TransparencyLabel(int value) {
  char text[32];
  // Runs opposite to OverlayAlphaPercent: a value of 128 gives 49 here and 50 there.
  std::snprintf(text, sizeof text, "%d %%", static_cast<int>((255 - value) * 0.39215686274509803));
  return text;
}

SkinChoice ApplyDownloads(const SkinChoice& stored, const DownloadedPicture (&downloads)[kRoleCount],
                          const std::function<bool(const std::string&)>& canOpen) {
  SkinChoice effective = stored;
  for (int r = 0; r < kRoleCount; ++r) {
    // A flagged download that cannot be opened leaves the stored path and use in place.
    if (downloads[r].flagged && canOpen(downloads[r].path)) {
      effective.path[r] = downloads[r].path;
      effective.use[r] = 1;
    }
  }
  return effective;
}

std::string SkinSignature(const SkinChoice& effective) {
  std::string signature;
  for (int r = 0; r < kRoleCount; ++r) {
    signature += effective.path[r];
    signature += std::to_string(effective.use[r]);
  }
  return signature;
}

imaging::Rect BackgroundSquare(int width, int height) {
  return imaging::FitRect(width, width, width, height, imaging::FitMode::Cover);
}

}  // namespace clk
