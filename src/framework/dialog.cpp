/*
 * Connects Win32 dialogs to C++ objects through a table of handlers. Create and DoModal pass the
 * object along, Proc stores it in the window at WM_INITDIALOG, and later messages go from there to
 * Dispatch, which tries the entries in the order they were added. Handlers for WM_INITDIALOG
 * therefore have to be registered before the window is created. modal_ decides how a dialog
 * closes: EndDialog for a modal one, DestroyWindow for a modeless one.
 */
#include "framework/dialog.h"

#include "framework/module.h"

namespace fw {

namespace {

// Messages whose dialog-procedure return value is the answer itself; for all others the
// answer goes into DWLP_MSGRESULT and the procedure returns TRUE for "handled".
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

}  // namespace

Dialog::~Dialog() { Destroy(); }

void Dialog::Destroy() {
  HWND hwnd = hwnd_;
  if (!hwnd || !::IsWindow(hwnd)) {
    hwnd_ = nullptr;
    return;
  }
  // EndDialog only tells the modal loop to finish; DoModal clears hwnd_ once that loop has
  // returned.
  if (modal_) {
    ::EndDialog(hwnd, IDCANCEL);
    return;
  }
  // The window must not call back into a half-destroyed object.
  ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
  hwnd_ = nullptr;
  ::DestroyWindow(hwnd);
  // Called here because Proc, with the window's pointer cleared, no longer reaches the object at
  // WM_NCDESTROY.
  OnDestroyed();
}

HWND Dialog::Create(int templateId, HWND parent, HINSTANCE instance) {
  // A second call returns the existing window instead of creating another.
  if (hwnd_) return hwnd_;
  modal_ = false;
  if (!instance) instance = Module().Instance();
  // Proc sets hwnd_ during this call, so initialisation handlers can already use it.
  HWND hwnd = ::CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent, &Dialog::Proc,
                                   reinterpret_cast<LPARAM>(this));
  if (!hwnd) hwnd_ = nullptr;
  return hwnd;
}

INT_PTR Dialog::DoModal(int templateId, HWND parent, HINSTANCE instance) {
  if (hwnd_) return -1;
  // Set before the call, because the dialog's whole life runs inside it and OnCloseCommand reads
  // the flag.
  modal_ = true;
  if (!instance) instance = Module().Instance();
  INT_PTR result = ::DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), parent, &Dialog::Proc,
                                     reinterpret_cast<LPARAM>(this));
  modal_ = false;
  hwnd_ = nullptr;
  return result;
}

Dialog* Dialog::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // DWLP_USER is only ours on windows created through Proc.
  if (reinterpret_cast<DLGPROC>(::GetWindowLongPtrA(hwnd, DWLP_DLGPROC)) != &Dialog::Proc) return nullptr;
  return reinterpret_cast<Dialog*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
}

void Dialog::OnMessage(UINT message, Handler handler) {
  table_.push_back({Kind::Message, message, 0, 0, -1, std::move(handler)});
}

// Code -1 matches any notification code of the control.
void Dialog::OnCommand(int id, Handler handler) { OnCommandRange(id, id, -1, std::move(handler)); }

void Dialog::OnCommand(int id, int code, Handler handler) {
  OnCommandRange(id, id, code, std::move(handler));
}

void Dialog::OnCommandRange(int first, int last, int code, Handler handler) {
  table_.push_back({Kind::Command, WM_COMMAND, first, last, code, std::move(handler)});
}

void Dialog::OnNotify(int id, UINT code, Handler handler) {
  table_.push_back({Kind::Notify, WM_NOTIFY, id, id, static_cast<int>(code), std::move(handler)});
}

void Dialog::OnTimer(UINT_PTR id, Handler handler) {
  table_.push_back({Kind::Timer, WM_TIMER, static_cast<int>(id), static_cast<int>(id), -1, std::move(handler)});
}

void Dialog::OnCloseCommand(int id) {
  if (modal_)
    ::EndDialog(hwnd_, id);
  else
    Destroy();
}

bool Dialog::Dispatch(Msg& msg, LRESULT& result) {
  // An index and a fresh size() keep the loop valid when a handler adds entries and the table is
  // reallocated.
  for (size_t i = 0; i < table_.size(); ++i) {
    const Entry& e = table_[i];
    bool match = false;
    switch (e.kind) {
      case Kind::Message:
        match = e.message == msg.message;
        break;
      case Kind::Command:
        match = msg.message == WM_COMMAND && msg.Id() >= e.first && msg.Id() <= e.last &&
                (e.code == -1 || e.code == msg.Code());
        break;
      case Kind::Timer:
        match = msg.message == WM_TIMER && msg.wParam == static_cast<WPARAM>(e.first);
        break;
      case Kind::Notify:
        // lParam is tested before the header behind it is read.
        match = msg.message == WM_NOTIFY && msg.lParam != 0 &&
                static_cast<int>(msg.Notify()->idFrom) == e.first &&
                static_cast<int>(msg.Notify()->code) == e.code;
        break;
    }
    if (!match) continue;
    // Assumed before the call; a handler that clears it passes the message on to later matching
    // entries and finally to the default below.
    msg.handled = true;
    // Copy: a handler may add entries or destroy the object's window.
    Handler handler = e.handler;
    result = handler(msg);
    if (msg.handled) return true;
  }
  // OK and Cancel close the dialog when no handler took them. The dialog manager also sends
  // IDCANCEL for the Escape key.
  if (msg.message == WM_COMMAND && (msg.Id() == IDOK || msg.Id() == IDCANCEL)) {
    OnCloseCommand(msg.Id());
    result = 0;
    return true;
  }
  return false;
}

INT_PTR CALLBACK Dialog::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    ::SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<Dialog*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
  }
  if (!self) return FALSE;  // messages before WM_INITDIALOG, or after the object let go

  Msg msg{hwnd, message, wParam, lParam};
  LRESULT result = 0;
  bool handled = self->Dispatch(msg, result);

  // The last message a window gets. It covers windows that were destroyed without Destroy, so
  // hwnd_ does not outlive the window and OnDestroyed still runs.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    if (self->hwnd_ == hwnd) {
      self->hwnd_ = nullptr;
      self->OnDestroyed();
    }
    return FALSE;
  }
  // TRUE lets the system set the default focus; a handler that sets the focus itself returns
  // FALSE.
  if (message == WM_INITDIALOG) return handled ? static_cast<INT_PTR>(result) : TRUE;
  if (!handled) return FALSE;
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace fw
