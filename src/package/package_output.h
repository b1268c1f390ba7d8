// Writing a package and the files that go to the friend: the package itself, the info page and
// the ZIP holding both, in the temporary folder.
#pragma once
#include <string>

#include "framework/win32.h"
#include "package/collect_package.h"
#include "package/core/info_page.h"

namespace package {

// The marker file "close.xx" exists in the program's folder.
bool CloseMarkerExists();

// The system's temporary folder in its long form, doubled "\\" collapsed, with its last "\".
std::string TemporaryFolder();

// Copies the program file `program` to `target` and appends the marker, every file of the table and the
// settings record. Failures are told in a message box owned by `owner`; false then.
bool WritePackageFile(const PackageContents& contents, const std::string& program, const std::string& target,
                      HWND owner);

// The date the output files get: 2007, month 1 + rand() % 10, day 1 + rand() % 24, 00:00:00.
SYSTEMTIME OutputDate();
// Sets creation, access and write time, only when "close.xx" exists.
void SetOutputTime(const std::string& path, const SYSTEMTIME& date);

bool WriteInfoPage(const std::string& path, const InfoTexts& texts);

// Writes `zipPath` holding the existing files of `members` under their file names, replacing
// an older archive. True when the archive is complete; a broken one is removed.
bool WriteZip(const std::string& zipPath, const std::string* members, int count, const SYSTEMTIME* date);

// Tells the user that `path` could not be written (string 57666), in a box owned by `owner`.
void TellWriteFailed(HWND owner, const std::string& path, const char* caption);

struct OutputPaths {
  std::string folder;  // T\glimfall_tmp
  std::string sfx, info, zip;
};
OutputPaths OutputPathsFor(const std::string& temporaryFolder, const std::string& baseName);

}  // namespace package
