// Carries out an install plan on this machine: the program copy, the uninstall entry, the
// shortcuts (saved on threads of their own), the URL scheme, the package's files and settings,
// and the uninstall list. Whatever needs the user goes through InstallQuestions.
#pragma once
#include <string>
#include <vector>

#include "package/core/install_plan.h"

namespace package {

// How the package's part of an install went.
struct PackageApplyReport {
  bool read = true;                    // false: the package file could not be read at all
  std::string packagePath;             // the file that was read
  std::vector<std::string> unwritten;  // records whose files could not be written whole
  bool Whole() const { return read && unwritten.empty(); }
};

// What the installer copy of a package adds to an installation (the package dialog of the
// process). Set before the install dialog opens; nullptr for a plain install.
class PackageInstallation {
 public:
  virtual ~PackageInstallation() = default;
  // Extracts the package below `folder` and writes its settings (none for records that were not
  // written); `activateScreensaver` is the state of "Als Bildschirmschoner einsetzen".
  virtual PackageApplyReport ApplyPackage(const std::string& folder, bool activateScreensaver) = 0;
  // Files this copy leaves in the temporary folder (itself, the extracted settings).
  virtual std::vector<std::string> Leftovers() const = 0;
};

// The questions and reports of an install; the dialog shows them.
class InstallQuestions {
 public:
  virtual ~InstallQuestions() = default;
  // The install folder exists already: true to go on and overwrite.
  virtual bool OverwriteFolder(const std::string& folder) = 0;
  // The program could not be copied: true to try again.
  virtual bool RetryProgramCopy(const std::string& programFile) = 0;
  // The install folder could not be made; the install goes on.
  virtual void FolderNotMade(const std::string& folder) = 0;
  // The package's files or settings are not all there.
  virtual void PackageIncomplete(const PackageApplyReport& report) = 0;
};

struct InstallRun {
  std::string runningProgram;  // the file copied as the program
  bool activateScreensaver = false;
  PackageInstallation* package = nullptr;
};

// False when the user declined (existing folder, failed copy); true once the plan has run.
bool ExecuteInstall(const InstallPlan& plan, const InstallRun& run, InstallQuestions& questions);

// Writes a shell link pointing at `target`; false when a step failed.
bool CreateShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                    const std::string& arguments, int iconIndex);

}  // namespace package
