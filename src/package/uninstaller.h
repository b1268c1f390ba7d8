// The uninstaller: "-uninstall" copies the program into the temporary folder and starts the copy
// with "-uninstall+" and the list; the copy asks, removes what the list names (within the rule of
// the uninstall list), cleans the registry and leaves a batch file that deletes the copy.
#pragma once
#include <string>

namespace package {

// Called for a command line that begins with "-uninstall". Always true.
bool UninstallDispatch(const std::string& commandLine);

// Set once an uninstall has run; the start then deletes the autostart value.
bool Uninstalled();

// Deletes a file, or a folder with everything in it; read-only files are made writable first.
void DeleteTree(const std::string& path);

// Removes the running copy after it has ended, through a batch file in the temporary folder.
void WriteSelfDeleteBatch();

}  // namespace package
