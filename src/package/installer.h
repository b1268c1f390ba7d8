// The installer: dialog 213 asks where and how to install; the install itself is a plan
// (core/install_plan.h) carried out by the executor (install_executor.h), which asks its
// questions back through the dialog.
#pragma once
#include <string>

#include "package/install_executor.h"

namespace package {

// The install half of the command-line step: "-install" exactly, or a program file name that
// holds "install" or "setup". True when the dialog ran; the program then ends.
bool InstallDispatch(const std::string& commandLine);

// Runs the install dialog modally; `package` (the welcome dialog of a received package, or
// nullptr for the program alone) brings the package's files and settings into the install.
void RunInstallDialog(PackageInstallation* package = nullptr);

}  // namespace package
