/*
 * Turns the text of an uninstall list into a plan of files and folders to remove, leaving out and
 * counting the entries that the scope does not allow. PlanUninstall reads the lines, parses each
 * into an action and a path, lets the caller's canonical function rewrite the path, and only then
 * asks MayCarryOut. Paths are compared as upper-case keys of their normalised form, so slashes,
 * doubled backslashes and letter case make no difference. The code here deletes nothing itself;
 * files and folders each keep the order of the list.
 */
#include "package/core/uninstall_list.h"

#include "text/core/trim.h"
#include "text/core/upper_case.h"

namespace package {

namespace {

// A line that reaches this length ends the reading: the lines before it are kept, while it and all
// that follows are dropped.
constexpr std::size_t kLongestLine = 512;

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() >= tail.size() && text::UpperCase1252(s.substr(s.size() - tail.size())) == text::UpperCase1252(tail);
}

// A fully qualified local path "X:\a\b" split into its components; false for anything else.
bool SplitPlainPath(const std::string& normalised, std::vector<std::string>& parts) {
  parts.clear();
  const std::string& p = normalised;
  if (p.size() < 3 || p[1] != ':' || p[2] != '\\') return false;
  const char drive = static_cast<char>(text::UpperChar1252(static_cast<unsigned char>(p[0])));
  if (drive < 'A' || drive > 'Z') return false;
  std::size_t start = 3;
  // start may equal the size: "C:\" gives one empty part and returns true with no components,
  // which is why callers also test for an empty list.
  while (start <= p.size()) {
    std::size_t end = p.find('\\', start);
    if (end == std::string::npos) end = p.size();
    const std::string part = p.substr(start, end - start);
    if (part.empty()) break;  // only a drive root ends here
    // Windows drops trailing dots and blanks, so "..." or "x. " would name something else.
    if (part.back() == '.' || part.back() == ' ') return false;
    for (unsigned char c : part) {
      if (c < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|') return false;
    }
    parts.push_back(part);
    start = end + 1;
  }
  return true;
}

// "c:/Tools/" and "C:\TOOLS" give the same key.
std::string Key(const std::string& path) { return text::UpperCase1252(NormaliseFolderPath(path)); }

// True when `inner` is `outer` or lies below it (both keys).
bool IsAtOrBelow(const std::string& inner, const std::string& outer) {
  if (outer.empty()) return false;
  if (inner == outer) return true;
  // The closing backslash keeps "C:\APPS" from covering "C:\APPSOLD".
  const std::string prefix = outer.back() == '\\' ? outer : outer + "\\";
  return inner.size() > prefix.size() && inner.compare(0, prefix.size(), prefix) == 0;
}

std::string ParentKey(const std::string& key) {
  const std::size_t slash = key.find_last_of('\\');
  if (slash == std::string::npos) return std::string();
  // The parent of "C:\A" is "C:\", with the backslash that normalising leaves on a drive root, so
  // the two forms compare equal.
  return slash == 2 ? key.substr(0, 3) : key.substr(0, slash);
}

bool Matches(const std::string& key, const std::vector<std::string>& folders) {
  for (const std::string& f : folders)
    if (!f.empty() && key == Key(f)) return true;
  return false;
}

// A folder the rule must never remove nor empty: it is, or holds, one of the scope's folders.
bool HoldsGuardedFolder(const std::string& key, const UninstallScope& scope) {
  const std::vector<const std::vector<std::string>*> lists = {&scope.linkFolders, &scope.programsFolders,
                                                              &scope.protectedFolders};
  // The guarded folder is passed as the inner path, so an entry lying inside a guarded folder does
  // not match here.
  for (const auto* list : lists)
    for (const std::string& f : *list)
      if (!f.empty() && IsAtOrBelow(Key(f), key)) return true;
  return !scope.systemFolder.empty() && IsAtOrBelow(Key(scope.systemFolder), key);
}

}  // namespace

std::string NormaliseFolderPath(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i] == '/' ? '\\' : path[i];
    // A pair at the very start is kept for server paths: "\\srv\\x" becomes "\\srv\x".
    if (c == '\\' && !out.empty() && out.back() == '\\' && out.size() > 1) continue;
    out.push_back(c);
  }
  if (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

std::vector<std::string> ReadUninstallLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c == '\r') continue;
    if (c != '\n') {
      line.push_back(c);
      if (line.size() >= kLongestLine) return lines;
      continue;
    }
    std::string trimmed = text::Trim(line, text::kAllBlanks);
    line.clear();
    if (!trimmed.empty()) lines.push_back(trimmed);
  }
  // Text after the last line feed is not returned as a line.
  return lines;
}

UninstallEntry ParseUninstallLine(const std::string& line) {
  UninstallEntry entry;
  // The double star must be tested first, because the single-star test would match it too and
  // leave a "*" in the path.
  if (line.compare(0, 2, "**") == 0) {
    entry.action = UninstallAction::DeleteTree;
    entry.path = line.substr(2);
  } else if (line.compare(0, 1, "*") == 0) {
    entry.action = UninstallAction::RemoveEmptyFolder;
    entry.path = line.substr(1);
  } else {
    entry.path = line;
  }
  return entry;
}

bool MayCarryOut(const UninstallEntry& entry, const UninstallScope& scope) {
  std::vector<std::string> parts;
  const std::string normalised = NormaliseFolderPath(entry.path);
  // Refuses relative and server paths, and drive roots, which have no components.
  if (!SplitPlainPath(normalised, parts) || parts.empty()) return false;
  const std::string key = text::UpperCase1252(normalised);
  // A folder that is or holds a shell, system or protected folder is never touched; a file there
  // only by the link and screensaver rules below.
  const bool isFile = entry.action == UninstallAction::DeleteFile;
  if (!isFile && HoldsGuardedFolder(key, scope)) return false;

  std::vector<std::string> installParts;
  const std::string install = NormaliseFolderPath(scope.installFolder);
  // The install folder opens everything at or below it only when it is a plain path, not a drive
  // root, and holds no guarded folder. Otherwise this rule is passed over and just the narrower
  // ones below can allow the entry.
  if (SplitPlainPath(install, installParts) && !installParts.empty() &&
      !HoldsGuardedFolder(text::UpperCase1252(install), scope) && IsAtOrBelow(key, text::UpperCase1252(install)))
    return true;

  const std::string parent = ParentKey(key);
  // With "C:\P" as a programs folder, "C:\P\Group\a.lnk" passes the second test, but "C:\P\a.lnk"
  // needs "C:\P" to be a link folder.
  if (isFile && EndsWithNoCase(normalised, ".lnk")) {
    if (Matches(parent, scope.linkFolders)) return true;
    // A link inside a program group: the group lies directly in a programs folder.
    if (Matches(ParentKey(parent), scope.programsFolders) && parts.size() >= 2) return true;
  }
  // A program group is accepted with a single star only, not with the double one.
  if (entry.action == UninstallAction::RemoveEmptyFolder && Matches(parent, scope.programsFolders)) return true;
  if (isFile && !scope.systemFolder.empty() && !scope.programName.empty() &&
      key == Key(scope.systemFolder + "\\" + scope.programName + ".scr"))
    return true;
  // Being in the temporary folder is not enough: the file must lie directly in it and be named in
  // the scope.
  if (isFile && !scope.temporaryFolder.empty() && parent == Key(scope.temporaryFolder))
    for (const std::string& name : scope.temporaryFiles)
      if (!name.empty() && key == Key(scope.temporaryFolder + "\\" + name)) return true;
  return false;
}

UninstallPlan PlanUninstall(const std::string& listData, const UninstallScope& scope,
                            const std::function<std::string(const std::string&)>& canonical) {
  UninstallPlan plan;
  for (const std::string& line : ReadUninstallLines(listData)) {
    UninstallEntry entry = ParseUninstallLine(line);
    // Rewriting comes before the check, so the path that is judged is the same one that enters the
    // plan.
    if (canonical) entry.path = canonical(entry.path);
    if (!MayCarryOut(entry, scope)) {
      ++plan.skipped;
      continue;
    }
    (entry.action == UninstallAction::DeleteFile ? plan.files : plan.folders).push_back(entry);
  }
  return plan;
}

}  // namespace package
