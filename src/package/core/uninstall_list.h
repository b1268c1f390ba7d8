// The uninstall list the installer writes beside the program, and the rule that decides which of
// its lines the uninstaller carries out. The list is a text file anyone can edit, so only what an
// installation of this program can have written is ever deleted.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace package {

// A line is a path, "*" + path (an empty folder) or "**" + path (a folder with everything in it).
enum class UninstallAction { DeleteFile, RemoveEmptyFolder, DeleteTree };

struct UninstallEntry {
  UninstallAction action = UninstallAction::DeleteFile;
  std::string path;
};

// Lines end at a line feed; carriage returns are dropped; each line is trimmed of white space;
// empty lines are skipped. Reading stops at a line that reaches 512 characters, and text after
// the last line feed is never used.
std::vector<std::string> ReadUninstallLines(const std::string& data);

UninstallEntry ParseUninstallLine(const std::string& line);

// Where an installation of this program writes.
struct UninstallScope {
  std::string installFolder;                  // the folder that holds the list
  std::string systemFolder;                   // the program's .scr lies directly in it
  std::string programName;
  std::vector<std::string> linkFolders;       // desktops, start menus, quick launch: .lnk files directly inside
  std::vector<std::string> programsFolders;   // program groups lie directly inside
  std::vector<std::string> protectedFolders;  // the profile and other folders never deleted nor emptied
  std::string temporaryFolder;                // the installer copy of a package leaves these files in it
  std::vector<std::string> temporaryFiles;
};

// True when the entry is one an installation can have written: the install folder or a path
// strictly inside it; a .lnk directly in a link folder or a program group; a program group as an
// empty folder; the program's .scr in the system folder; one of the named files directly in the
// temporary folder. Never a drive root, a relative or UNC
// path, a path with a "." or ".." component, nor a folder that is or holds a shell folder, the
// system folder or a protected folder.
bool MayCarryOut(const UninstallEntry& entry, const UninstallScope& scope);

struct UninstallPlan {
  std::vector<UninstallEntry> files;    // first pass, in list order
  std::vector<UninstallEntry> folders;  // second pass, in list order
  int skipped = 0;                      // lines the rule refused
};

// `canonical` (when given) turns each listed path into the long, canonical form the scope's
// folders have, before the rule looks at it; the plan holds that form.
UninstallPlan PlanUninstall(const std::string& listData, const UninstallScope& scope,
                            const std::function<std::string(const std::string&)>& canonical = nullptr);

// "/" turned into "\", runs of "\" collapsed into one, a trailing "\" dropped (a drive root keeps
// its own). A leading "\\" stays, so a UNC path remains recognisable.
std::string NormaliseFolderPath(const std::string& path);

}  // namespace package
