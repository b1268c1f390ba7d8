// "Frage": which part of the clock a dropped picture is for.
#pragma once
#include "framework/dialog.h"

namespace clk {

class RoleQuestion : public fw::Dialog {
 public:
  RoleQuestion();
  // The chosen role 0-4, or -1 when the user cancelled.
  int Ask(HWND owner);

 private:
  int role_ = -1;
};

}  // namespace clk
