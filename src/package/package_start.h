// The start decision for a package: a program file that carries a payload opens the welcome
// dialog, and "-install+" with a package path opens the installer copy's dialog.
#pragma once
#include <string>

namespace sys {
class SettingsStore;
}  // namespace sys

namespace package {

// True while the process runs as a package or as the installer copy of one.
bool PackageMode();
void SetPackageMode(bool on);

// Called before any other start step. True: the start was a package start and the program ends.
bool PackageStart(sys::SettingsStore& settings, const std::string& commandLine);

}  // namespace package
