// The screensaver's black, once more, as a layered window over the black screensaver window and
// under its pictures, clock and flakes. Under Wine on an X server a flake moving over an ordinary
// window uncovers part of it, which the server reports to the program rectangle by rectangle
// (more than ten per move of a round flake), each answered with a call to the Wine server; a
// window with per-pixel alpha is kept by the X server off the screen and needs no such reports.
// The flakes move over this window instead. The mouse passes through it to the screensaver
// window; a hole (the ticker line, a child of that window) is left transparent.
#pragma once
#include "framework/dialog.h"

namespace screensaver {

class Backdrop : public fw::Dialog {
 public:
  Backdrop();

  // Template IDD_SAVER_BACKDROP owned by `owner`, hidden; nullptr when it cannot be made.
  HWND Create(HWND owner);
  // Shows the 32-bit DIB section `black` (made opaque here but in `hole`, in the window's
  // coordinates) over `area` (screen coordinates, the size of the bitmap). False when it could
  // not be shown: the screensaver window then shows its black itself.
  bool Show(HBITMAP black, const RECT& area, const RECT& hole);
};

}  // namespace screensaver
