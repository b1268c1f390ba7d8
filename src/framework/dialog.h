// Dialog objects with a message table, created modeless (pages, tool windows) or modal.
#pragma once
#include <functional>
#include <vector>

#include "framework/msg.h"
#include "framework/window_ref.h"

namespace fw {

class Dialog : public WindowRef {
 public:
  using Handler = std::function<LRESULT(Msg&)>;

  Dialog() = default;
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Modeless: returns the window or nullptr. Modal: returns the EndDialog code, -1 on failure.
  HWND Create(int templateId, HWND parent, HINSTANCE instance = nullptr);
  INT_PTR DoModal(int templateId, HWND parent, HINSTANCE instance = nullptr);
  bool IsModal() const { return modal_; }
  void Destroy();

  // The object behind a window made by this class, or nullptr.
  static Dialog* FromHandle(HWND hwnd);

 protected:
  // Table entries, tested in the order they were added.
  void OnMessage(UINT message, Handler handler);
  void OnCommand(int id, Handler handler);                    // any notification code
  void OnCommand(int id, int code, Handler handler);
  void OnCommandRange(int first, int last, int code, Handler handler);  // code -1: any
  void OnNotify(int id, UINT code, Handler handler);
  void OnTimer(UINT_PTR id, Handler handler);  // WM_TIMER of that timer id only

  // IDOK or IDCANCEL that no entry handled: a modal dialog ends, a modeless one destroys
  // itself. Pages register their own entries to swallow them.
  virtual void OnCloseCommand(int id);
  // Called after the window is gone (WM_NCDESTROY).
  virtual void OnDestroyed() {}

 private:
  enum class Kind { Message, Command, Notify, Timer };
  struct Entry {
    Kind kind;
    UINT message;  // Message kind
    int first, last;  // control id range (Timer: the timer id in `first`)
    int code;      // -1: any
    Handler handler;
  };

  static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool Dispatch(Msg& msg, LRESULT& result);

  std::vector<Entry> table_;
  bool modal_ = false;
};

}  // namespace fw
