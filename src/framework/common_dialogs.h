// The system's open-file, save-file, colour and folder dialogs.
#pragma once
#include <string>

#include "framework/win32.h"

namespace fw {

struct FileDialogOptions {
  std::string title;
  // Pairs of description and pattern, separated by '|' ("PNG|*.png|Alle|*.*").
  std::string filter;
  std::string initialFolder;
  std::string defaultExtension;
  int filterIndex = 1;
};

// `path` holds the start name and receives the choice. The current folder is the same after
// the dialog as before it, whatever the dialog did to it.
bool OpenFileDialog(HWND owner, const FileDialogOptions& options, std::string& path, int* chosenFilter = nullptr);
bool SaveFileDialog(HWND owner, const FileDialogOptions& options, std::string& path, int* chosenFilter = nullptr);

// The colour dialog, with custom colours kept for the process.
bool ChooseColourDialog(HWND owner, COLORREF& colour);

// The shell's folder browser; `folder` holds the start folder and receives the choice. An item
// without a file-system path leaves it as it was.
enum class BrowseResult { Cancelled, Chosen, NoFileSystemPath };
BrowseResult BrowseFolderDialog(HWND owner, const std::string& title, std::string& folder);

}  // namespace fw
