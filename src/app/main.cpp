// The GUI entry point: COM and OLE, the common controls, the module object, the run function.
#include <objbase.h>
#include <ole2.h>

#include "system/process_state.h"
#include "app/run.h"
#include "system/settings_store.h"
#include "framework/module.h"
#include "framework/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  ::CoInitialize(nullptr);
  ::OleInitialize(nullptr);

  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES};
  ::InitCommonControlsEx(&controls);

  fw::Module().Init(instance);
  // The one settings store and the activation message exist before the run function starts.
  sys::SettingsStore& settings = sys::Settings();
  sys::ActivationMessage();
  int result = app::Run(settings, commandLine ? commandLine : "", show);
  fw::Module().Term();

  ::OleUninitialize();
  ::CoUninitialize();
  return result;
}
