#include "framework/common_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fw {

namespace {

constexpr const char* kStartProperty = "GlimmerfallBrowseStart";
constexpr UINT_PTR kStartTimer = 0x4753;

class CurrentFolderKeeper {
 public:
  CurrentFolderKeeper() : saved_{} { ::GetCurrentDirectoryA(MAX_PATH, saved_); }
  ~CurrentFolderKeeper() { ::SetCurrentDirectoryA(saved_); }
  CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
  CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

 private:
  char saved_[MAX_PATH];
};

bool RunFileDialog(bool save, HWND owner, const FileDialogOptions& options, std::string& path, int* chosenFilter) {
  std::string filter = options.filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  std::vector<char> buffer(32768, '\0');
  path.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(options.filterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = options.title.empty() ? nullptr : options.title.c_str();
  ofn.lpstrInitialDir = options.initialFolder.empty() ? nullptr : options.initialFolder.c_str();
  ofn.lpstrDefExt = options.defaultExtension.empty() ? nullptr : options.defaultExtension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);

  CurrentFolderKeeper keep;
  BOOL ok = save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
  if (!ok) return false;
  path = buffer.data();
  if (chosenFilter) *chosenFilter = static_cast<int>(ofn.nFilterIndex);
  return true;
}

}  // namespace

bool OpenFileDialog(HWND owner, const FileDialogOptions& options, std::string& path, int* chosenFilter) {
  return RunFileDialog(false, owner, options, path, chosenFilter);
}

bool SaveFileDialog(HWND owner, const FileDialogOptions& options, std::string& path, int* chosenFilter) {
  return RunFileDialog(true, owner, options, path, chosenFilter);
}

bool ChooseColourDialog(HWND owner, COLORREF& colour) {
  static COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = colour;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!::ChooseColorA(&cc)) return false;
  colour = cc.rgbResult;
  return true;
}

BrowseResult BrowseFolderDialog(HWND owner, const std::string& title, std::string& folder) {
  char display[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = owner;
  bi.pszDisplayName = display;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // The browser opens at `folder`, selected by its item (the shell's own form of the path).
  LPITEMIDLIST start = nullptr;
  if (!folder.empty()) {
    std::wstring wide(folder.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        std::max(0, ::MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1)));
    if (FAILED(::SHParseDisplayName(wide.c_str(), nullptr, &start, 0, nullptr))) start = nullptr;
  }
  bi.lParam = reinterpret_cast<LPARAM>(start);
  bi.lpfn = [](HWND browser, UINT message, LPARAM, LPARAM item) -> int {
    if (message != BFFM_INITIALIZED || !item) return 0;
    ::SendMessageA(browser, BFFM_SETSELECTIONA, FALSE, item);
    // Wine fills the tree after this message at times, and the selection above finds no item:
    // it is made again once the browser runs.
    ::SetPropA(browser, kStartProperty, reinterpret_cast<HANDLE>(item));
    ::SetTimer(browser, kStartTimer, 50, [](HWND w, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(w, id);
      if (HANDLE start = ::RemovePropA(w, kStartProperty))
        ::SendMessageA(w, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(start));
    });
    return 0;
  };
  LPITEMIDLIST list = ::SHBrowseForFolderA(&bi);
  if (start) ::CoTaskMemFree(start);
  if (!list) return BrowseResult::Cancelled;
  char path[MAX_PATH] = {};
  const bool ok = ::SHGetPathFromIDListA(list, path) != FALSE;
  ::CoTaskMemFree(list);
  if (!ok) return BrowseResult::NoFileSystemPath;
  folder = path;
  return BrowseResult::Chosen;
}

}  // namespace fw
