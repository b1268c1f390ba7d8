/*
 * Takes over painting and mouse handling of a static control through its subclass. Whether it acts
 * as a link is worked out from the target on each paint, cursor and click message, so a new target
 * needs no other state changed. Painting draws `label_`, not the control's own text.
 */
#include "framework/hyperlink.h"

#include "text/core/web_address.h"

namespace fw {

bool HyperLink::Attach(HWND control) {
  if (!ControlSubclass::Attach(control)) return false;
  // Statics answer HTTRANSPARENT to hit tests unless they notify.
  ModifyStyle(0, SS_NOTIFY);
  // A label set before attaching wins; otherwise the control's dialog text is adopted.
  if (label_.empty()) label_ = Text();
  return true;
}

void HyperLink::SetLabel(const std::string& label) {
  label_ = label;
  if (hwnd_) {
    SetText(label);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

bool HyperLink::Linked() const { return text::IsWebAddress(target_); }

bool HyperLink::Navigate() const {
  return shell_->OpenWebAddress(hwnd_, target_, SW_SHOWNORMAL);
}

void HyperLink::Paint(HDC dc) {
  RECT r = ClientRect();
  HWND parent = ::GetParent(hwnd_);
  // Asks the parent for the brush it would give a normal static, so the link blends into the
  // dialog.
  HBRUSH background = reinterpret_cast<HBRUSH>(
      ::SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  if (background) ::FillRect(dc, &r, background);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0));
  const bool linked = Linked();
  // The underlined font is derived from the parent's once, at the first linked paint, and then
  // reused.
  if (linked && !underlined_ && font) {
    LOGFONTA lf{};
    ::GetObjectA(font, sizeof lf, &lf);
    lf.lfUnderline = TRUE;
    underlined_.Reset(::CreateFontIndirectA(&lf));
  }
  SelectGuard select(dc, linked && underlined_ ? underlined_.Get() : font);
  ::SetBkMode(dc, TRANSPARENT);
  if (linked) ::SetTextColor(dc, RGB(0, 0, 238));  // the classic link blue, clear on any theme
  ::DrawTextA(dc, label_.c_str(), static_cast<int>(label_.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT HyperLink::OnSubclassMessage(Msg& m) {
  switch (m.message) {
    case WM_PAINT: {
      PaintDC paint(hwnd_);
      Paint(paint.Get());
      return 0;
    }
    case WM_SETCURSOR:
      if (!Linked()) break;
      ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    case WM_LBUTTONUP:
      if (!Linked()) break;
      Navigate();
      return 0;
    default:
      break;
  }
  // Reached by other messages, and by cursor and click messages when there is no link: the
  // control's normal handling goes on.
  m.handled = false;
  return 0;
}

}  // namespace fw
