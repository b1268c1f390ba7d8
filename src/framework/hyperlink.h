// A static control shown as a link: link-coloured underlined text, the hand cursor, and a
// click opens the target with the shell verb "open" when it is a web address (the targets
// come from settings and packages). Without a target it is plain text.
#pragma once
#include <string>

#include "framework/handles.h"
#include "framework/subclass.h"

namespace fw {

class HyperLink : public ControlSubclass {
 public:
  bool Attach(HWND control);
  void SetLabel(const std::string& label);
  void SetTarget(const std::string& target) { target_ = target; }
  const std::string& Target() const { return target_; }
  const std::string& Label() const { return label_; }
  // Opens the target; false when there is none, it is no web address or the shell refused.
  bool Navigate() const;

 protected:
  LRESULT OnSubclassMessage(Msg& m) override;

 private:
  void Paint(HDC dc);

  std::string label_;
  std::string target_;
  Font underlined_;
};

}  // namespace fw
