// Entry of the Wine test program: the same process set-up as Glimmerfall.exe's entry point.
#include <objbase.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "framework/module.h"
#include "framework/win32.h"

int main(int argc, char** argv) {
  ::CoInitialize(nullptr);
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES};
  ::InitCommonControlsEx(&controls);
  fw::Module().Init(::GetModuleHandleA(nullptr));
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  fw::Module().Term();
  ::OleUninitialize();
  ::CoUninitialize();
  return result;
}
