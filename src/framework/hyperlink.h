// A static control shown as a link: link-coloured underlined text, the hand cursor, and a
// click opens the target with the shell verb "open". Targets come from settings and packages:
// only a web address is a link; without one (or with anything else) it is plain text.
#pragma once
#include <string>

#include "framework/handles.h"
#include "framework/shell_open.h"
#include "framework/subclass.h"

namespace fw {

class HyperLink : public ControlSubclass {
 public:
  explicit HyperLink(Shell& shell = SystemShell()) : shell_(&shell) {}
  bool Attach(HWND control);
  void SetLabel(const std::string& label);
  void SetTarget(const std::string& target) { target_ = target; }
  const std::string& Target() const { return target_; }
  const std::string& Label() const { return label_; }
  // True when the target is a web address: only then the label is a link.
  bool Linked() const;
  // Opens the target; false when there is none, it is no web address or the shell refused.
  bool Navigate() const;

 protected:
  LRESULT OnSubclassMessage(Msg& m) override;

 private:
  void Paint(HDC dc);

  Shell* shell_;
  std::string label_;
  std::string target_;
  Font underlined_;
};

}  // namespace fw
