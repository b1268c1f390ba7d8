// The installer: dialog 213 copies the program into a folder of the user's choice, writes the
// uninstall list, the uninstall entry and the shortcuts, registers the URL scheme and, in the
// installer copy of a package, extracts the package's pictures and settings.
#pragma once
#include <string>

namespace package {

// What the installer copy of a package adds to an installation (the package dialog of the
// process). Set before the install dialog opens; nullptr for a plain install.
class PackageInstallation {
 public:
  virtual ~PackageInstallation() = default;
  // Extracts the package below `folder` and writes its settings; `activateScreensaver` is the
  // state of "Als Bildschirmschoner einsetzen".
  virtual void ApplyPackage(const std::string& folder, bool activateScreensaver) = 0;
};
void SetPackageInstallation(PackageInstallation* installation);
PackageInstallation* CurrentPackageInstallation();

// The install half of the command-line step: "-install" exactly, or a program file name that
// holds "install" or "setup". True when the dialog ran; the program then ends.
bool InstallDispatch(const std::string& commandLine);

// Runs the install dialog modally.
void RunInstallDialog();

// Writes a shell link; any failing step ends it silently.
void CreateShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                    const std::string& arguments, int iconIndex);

}  // namespace package
