#include "app/install_stand_in.h"

#include "framework/handles.h"

namespace app::stand_in {

bool InstallDispatch(const std::string&) { return false; }

bool UninstallDispatch(const std::string&) { return false; }

bool Uninstalled() { return false; }

bool DisableAutostart(const std::string& name) {
  fw::RegKey run;
  if (run.Open(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", KEY_SET_VALUE) !=
      ERROR_SUCCESS)
    return false;
  return ::RegDeleteValueA(run.Get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace app::stand_in
