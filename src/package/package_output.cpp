/*
 * Writes the files handed on with a package: a copy of the program with a payload appended, an
 * info page and a ZIP archive of existing files. OutputPathsFor fixes their names beneath one
 * temporary folder and only composes text, without creating that folder. Output goes through
 * buffered streams, so each writer counts a failed close as a failed write. WritePackageFile shows
 * its failures in message boxes itself, whereas WriteInfoPage and WriteZip only return false.
 */
#include "package/package_output.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/core/file_handle.h"
#include "framework/module.h"
#include "package/core/make_folders.h"
#include "package/core/output_name.h"
#include "package/core/package_format.h"
#include "package/core/package_writer.h"
#include "package/core/zip_writer.h"
#include "package/package_files.h"
#include "res/package_ids.h"
#include "system/core/file_offsets.h"
#include "system/process_state.h"

namespace package {

namespace {

// The zeroed buffer makes an id without a string give an empty text; longer strings are cut at 511
// characters.
std::string LoadText(UINT id) {
  char text[512] = {};
  ::LoadStringA(fw::Module().Instance(), id, text, sizeof text);
  return text;
}

// The loaded string serves as the printf format with `path` as its sole argument, so it may hold
// one %s and no other conversion.
void Tell(HWND owner, UINT id, const std::string& path, const char* caption) {
  char text[1024];
  std::snprintf(text, sizeof text, LoadText(id).c_str(), path.c_str());
  ::MessageBoxA(owner, text, caption, MB_ICONERROR);
}


std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TellWriteFailed(HWND owner, const std::string& path, const char* caption) {
  Tell(owner, STR_TARGET_FAILED, path, caption);
}

bool CloseMarkerExists() {
  std::string folder = sys::ProgramPath();
  folder.resize(folder.rfind('\\') == std::string::npos ? 0 : folder.rfind('\\'));
  return static_cast<bool>(fw::File(folder + "\\close.xx", "rb"));
}

std::string TemporaryFolder() {
  char path[MAX_PATH + 1] = {};
  ::GetTempPathA(sizeof path, path);
  std::string folder = path;
  // A bare root such as "C:\" has 3 characters and no short form to expand. If the expansion
  // fails, the path stays as the system gave it.
  if (folder.size() > 3) {
    char longPath[MAX_PATH + 1] = {};
    if (::GetLongPathNameA(path, longPath, sizeof longPath)) folder = longPath;
  }
  return CollapseBackslashes(folder, true);
}

bool WritePackageFile(const PackageContents& contents, const std::string& program, const std::string& target,
                      HWND owner) {
  // FALSE lets the copy replace an older target. It has to come before the opening in append mode,
  // which puts the payload behind the program image.
  if (!::CopyFileA(program.c_str(), target.c_str(), FALSE)) {
    Tell(owner, STR_TARGET_FAILED, target, "");
    return false;
  }
  fw::File out(target, "ab");
  if (!out) {
    Tell(owner, STR_TARGET_FAILED, target, "1");
    return false;
  }
  // The stream uses this buffer until it is closed, and `buffer` is destroyed before `out`. The
  // explicit Close below must therefore stay ahead of every return.
  std::vector<char> buffer(1 << 16);
  std::setvbuf(out.Get(), buffer.data(), _IOFBF, buffer.size());
  PayloadResult result = AppendPayload(out.Get(), target, contents.files, FormatSettingsText(contents.settings));
  // The last buffered bytes go out at the close: a failure there is the package's too.
  if (!out.Close() && result.failed == PayloadResult::Failed::Nothing)
    result = {PayloadResult::Failed::Target, target};
  if (result.failed == PayloadResult::Failed::Source) Tell(owner, STR_SOURCE_FAILED, result.path, "2");
  if (result.failed == PayloadResult::Failed::Target) Tell(owner, STR_TARGET_FAILED, result.path, "1");
  return result.failed == PayloadResult::Failed::Nothing;
}

// The ranges keep the day valid in each month: rand() values of 13 and 30 give month 4 and day 7.
SYSTEMTIME OutputDate() {
  SYSTEMTIME t{};
  t.wYear = 2007;
  t.wMonth = static_cast<WORD>(1 + std::rand() % 10);
  t.wDay = static_cast<WORD>(1 + std::rand() % 24);
  return t;
}

void SetOutputTime(const std::string& path, const SYSTEMTIME& date) {
  if (!CloseMarkerExists()) return;
  FILETIME local{}, utc{};
  // `date` is local time, while SetFileTime expects UTC.
  if (!::SystemTimeToFileTime(&date, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return;
  HANDLE f = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  ::SetFileTime(f, &utc, &utc, &utc);
  ::CloseHandle(f);
}

bool WriteInfoPage(const std::string& path, const InfoTexts& texts) {
  fw::File f(path, "wb");
  if (!f) return false;
  const std::string page = BuildInfoPage(texts);
  const bool ok = std::fwrite(page.data(), 1, page.size(), f.Get()) == page.size();
  return f.Close() && ok;
}

bool WriteZip(const std::string& zipPath, const std::string* members, int count, const SYSTEMTIME* date) {
  SYSTEMTIME when{};
  if (date)
    when = *date;
  else
    ::GetLocalTime(&when);
  const DosTime dos = MakeDosTime(when.wYear, when.wMonth, when.wDay, when.wHour, when.wMinute, when.wSecond);
  fw::File out(zipPath, "wb");
  if (!out) return false;
  ZipWriter zip(out.Get());
  bool ok = true;
  // The first failed AddFile ends the loop.
  for (int i = 0; i < count && ok; ++i) {
    const fw::File in(members[i], "rb");
    if (!in) continue;  // a missing info page leaves only the package in the archive
    ok = zip.AddFile(FileName(members[i]), in.Get(), dos);
  }
  // Finish and Close stand left of && so that they run even after a failure; the archive must be
  // closed before it can be deleted.
  ok = zip.Finish() && ok;
  ok = out.Close() && ok;
  if (!ok) ::DeleteFileA(zipPath.c_str());
  return ok;
}

OutputPaths OutputPathsFor(const std::string& temporaryFolder, const std::string& baseName) {
  OutputPaths p;
  const std::string base = OutputBaseName(baseName);
  // A temporary folder "C:\Temp\" first gives a doubled backslash here, which the collapse turns
  // into "C:\Temp\glimfall_tmp".
  p.folder = CollapseBackslashes(temporaryFolder + "\\glimfall_tmp", false);
  p.sfx = CollapseBackslashes(p.folder + "\\" + base + "_SFX.exe", false);
  p.info = CollapseBackslashes(p.folder + "\\" + base + "_info.htm", false);
  p.zip = CollapseBackslashes(p.folder + "\\" + base + ".zip", false);
  return p;
}

}  // namespace package
