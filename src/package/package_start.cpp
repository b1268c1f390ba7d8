/*
 * Decides whether a start belongs to a package and, if so, runs the welcome dialog. A payload in
 * the running program wins over the command line. RunWelcome sets the mode flag before it
 * constructs the dialog.
 */
#include "package/package_start.h"

#include <cstdio>

#include "framework/core/file_handle.h"
#include "package/core/start_switches.h"
#include "package/package_dialog.h"
#include "package/package_files.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace package {

namespace {
bool g_packageMode = false;

void RunWelcome(sys::SettingsStore& settings, const std::string& packagePath) {
  SetPackageMode(true);
  PackageDialog dialog(settings);
  dialog.SetPackagePath(packagePath);
  dialog.Run(nullptr);
}
}  // namespace

bool PackageMode() { return g_packageMode; }
void SetPackageMode(bool on) { g_packageMode = on; }

bool PackageStart(sys::SettingsStore& settings, const std::string& commandLine) {
  if (FindPayloadInFile(sys::ProgramPath())) {
    RunWelcome(settings, "");
    return true;
  }
  if (commandLine.find("-install+") == std::string::npos) return false;
  const std::string path = PathAfterPlus(commandLine);
  if (path.empty() || !fw::File(path, "rb")) return false;
  // A readable file without a payload still returns true, so the program ends without showing a
  // dialog.
  if (FindPayloadInFile(path)) RunWelcome(settings, path);
  return true;
}

}  // namespace package
