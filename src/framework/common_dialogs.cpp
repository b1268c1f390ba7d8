/*
 * Wraps the system's file, colour and folder dialogs in functions that change the caller's path,
 * colour or folder only after a successful choice. Opening and saving share RunFileDialog and
 * differ in the call and its flags. The folder browser is steered by a callback and a timer, which
 * share a BrowseStart on the stack of BrowseFolderDialog.
 */
#include "framework/common_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace fw {

namespace {

// The folder browser's start folder and whether the browser has selected it.
struct BrowseStart {
  std::string folder;
  bool reached = false;
  int tries = 0;
};

// Saves the folder on construction and restores it on destruction, so both ways out of
// RunFileDialog after the dialog are covered.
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
  // The system wants null-separated strings with an empty one at the end: "PNG|*.png" becomes PNG,
  // null, *.png, null, null. The copy has to live until the dialog returns, because ofn merely
  // points to it.
  std::string filter = options.filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  std::vector<char> buffer(32768, '\0');
  // Copies at most 32767 characters, so the zero-filled buffer stays terminated; a longer start
  // name is cut.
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
  // The dialog writes the filter in use back here, counted from 1.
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
  // The browser opens at `folder`. Under Wine the first selection finds no item at times (the
  // tree is not filled yet); it is made again until the browser reports that folder.
  BrowseStart state{folder};
  bi.lParam = reinterpret_cast<LPARAM>(&state);
  bi.lpfn = [](HWND browser, UINT message, LPARAM data, LPARAM self) -> int {
    auto* state = reinterpret_cast<BrowseStart*>(self);
    // Without a start folder there is nothing to select or to wait for.
    if (state->folder.empty()) return 0;
    if (message == BFFM_SELCHANGED && data) {
      char selected[MAX_PATH] = {};
      // Compared without regard to case, since the browser may report the folder in a different
      // spelling from the caller's.
      if (::SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(data), selected) &&
          ::lstrcmpiA(selected, state->folder.c_str()) == 0)
        state->reached = true;
    }
    if (message != BFFM_INITIALIZED) return 0;
    ::SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(state->folder.c_str()));
    // The selection message may already have set reached while SendMessageA ran; no timer is
    // needed then.
    if (state->reached) return 0;
    // The timer's id is the state: it lives as long as the browser runs.
    ::SetTimer(browser, reinterpret_cast<UINT_PTR>(state), 100, [](HWND w, UINT, UINT_PTR id, DWORD) {
      auto* state = reinterpret_cast<BrowseStart*>(id);
      // One try every 100 ms: after 50 repeats, about five seconds, the next tick gives up, so a
      // folder that does not exist cannot keep the timer going.
      if (state->reached || ++state->tries > 50) {
        ::KillTimer(w, id);
        return;
      }
      ::SendMessageA(w, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(state->folder.c_str()));
    });
    return 0;
  };
  LPITEMIDLIST list = ::SHBrowseForFolderA(&bi);
  if (!list) return BrowseResult::Cancelled;
  char path[MAX_PATH] = {};
  // Virtual items may have no path. The result is kept so that the list is freed before either
  // return.
  const bool ok = ::SHGetPathFromIDListA(list, path) != FALSE;
  ::CoTaskMemFree(list);
  if (!ok) return BrowseResult::NoFileSystemPath;
  folder = path;
  return BrowseResult::Chosen;
}

}  // namespace fw
