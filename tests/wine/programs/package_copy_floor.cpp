// The least a Wine program does to install what a package holds: the floors for
// bench/package_install_measure.sh. WORK\source holds the program and Bilder\ with the pictures.
//   package_copy_floor copy WORK TARGET REPORT
//     copies WORK\source into TARGET, a CopyFileA per file.
//   package_copy_floor extract WORK TARGET REPORT
//     reads WORK\Gruss_SFX.exe from its start in 1 MB ReadFile calls and writes the same number
//     of bytes into files of the sizes of those in WORK\source, with WriteFile.
//   package_copy_floor links WORK TARGET REPORT
//     saves six shell links to TARGET\Glimmerfall.exe into TARGET, each on a thread of its own
//     with IPersistFile::Save (as many as an install makes, made the same way).
//   package_copy_floor extract+links WORK TARGET REPORT
//     both at once: the links while the bytes are written.
//   package_copy_floor dialog WORK TARGET REPORT
//     shows the install dialog (the program's template, nothing in it filled) and times its
//     end: hidden and destroyed, as a modal dialog ends.
// Each makes WORK\ready, waits for WORK\go, and appends "MODE_ms=N" to REPORT when done.
#include <objbase.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/worker_thread.h"
#include "res/installer_ids.h"

namespace {

struct Entry {
  std::string relative;  // below WORK\source
  DWORD size = 0;
};

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The files of the tree, and its folders parents first.
void List(const std::string& root, const std::string& relative, std::vector<Entry>& files,
          std::vector<std::string>& folders) {
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((root + relative + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.push_back(relative + name);
      List(root, relative + name + "\\", files, folders);
    } else {
      files.push_back({relative + name, found.nFileSizeLow});
    }
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
}

bool Extract(const std::string& package, const std::string& target, const std::vector<Entry>& files) {
  fw::Handle in(::CreateFileA(package.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!in) return false;
  std::vector<char> block(1 << 20);
  for (const Entry& e : files) {
    fw::Handle out(::CreateFileA((target + e.relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!out) return false;
    for (DWORD left = e.size; left > 0;) {
      const DWORD want = left < block.size() ? left : static_cast<DWORD>(block.size());
      DWORD got = 0, put = 0;
      if (!::ReadFile(in.Get(), block.data(), want, &got, nullptr) || got != want ||
          !::WriteFile(out.Get(), block.data(), got, &put, nullptr) || put != got)
        return false;
      left -= got;
    }
  }
  return true;
}

bool SaveLink(const std::string& target, const std::string& link) {
  IShellLinkA* shell = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
    return false;
  bool saved = false;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shell->SetPath(target.c_str())) &&
      SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t wide[MAX_PATH * 2] = {};
    if (::MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH * 2) > 0)
      saved = SUCCEEDED(file->Save(wide, TRUE));
    file->Release();
  }
  shell->Release();
  return saved;
}

// Six links saved side by side; Finish() waits for them.
class Links {
 public:
  explicit Links(const std::string& target) {
    const std::string program = target + "Glimmerfall.exe";
    if (!Exists(program)) fw::Handle(::CreateFileA(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    for (int i = 0; i < 6; ++i) {
      threads_.push_back(std::make_unique<fw::WorkerThread>());
      const std::string link = target + "Link" + std::to_string(i) + ".lnk";
      bool* made = &made_[i];
      threads_.back()->Start([program, link, made](fw::WorkerThread&) {
        const bool com = SUCCEEDED(::CoInitialize(nullptr));
        *made = SaveLink(program, link);
        if (com) ::CoUninitialize();
      });
    }
  }
  bool Finish() {
    bool all = true;
    for (int i = 0; i < 6; ++i) {
      threads_[i]->Stop();
      all = all && made_[i];
    }
    return all;
  }

 private:
  std::vector<std::unique_ptr<fw::WorkerThread>> threads_;
  bool made_[6] = {};
};

INT_PTR CALLBACK PlainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void PumpFor(DWORD ms) {
  const DWORD start = ::GetTickCount();
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(1);
  } while (::GetTickCount() - start < ms);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  const std::string mode = __argv[1];
  const std::string work = __argv[2];
  const std::string target = std::string(__argv[3]) + "\\";
  const std::string source = work + "\\source\\";
  std::vector<Entry> files;
  std::vector<std::string> folders;
  List(source, "", files, folders);
  if (files.empty()) return 3;
  ::CoInitialize(nullptr);
  HWND dialog = nullptr;
  if (mode == "dialog") {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    dialog = ::CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_INSTALL), nullptr, PlainDialog, 0);
    if (!dialog) return 5;
    ::ShowWindow(dialog, SW_SHOW);
    PumpFor(300);
  }

  if (FILE* f = std::fopen((work + "\\ready").c_str(), "w")) std::fclose(f);
  for (int i = 0; i < 60000 && !Exists(work + "\\go"); ++i) ::Sleep(1);
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  bool ok = mode == "dialog" || ::CreateDirectoryA(target.c_str(), nullptr) != 0;
  if (!dialog)
    for (const std::string& folder : folders) ok = ::CreateDirectoryA((target + folder).c_str(), nullptr) && ok;
  std::unique_ptr<Links> links;
  if (mode == "links" || mode == "extract+links") links = std::make_unique<Links>(target);
  if (dialog) {
    ::ShowWindow(dialog, SW_HIDE);
    ok = ::DestroyWindow(dialog) != 0;
  } else if (mode == "copy") {
    for (const Entry& e : files) ok = ::CopyFileA((source + e.relative).c_str(), (target + e.relative).c_str(), FALSE) && ok;
  } else if (mode == "extract" || mode == "extract+links") {
    ok = Extract(work + "\\Gruss_SFX.exe", target, files) && ok;
  }
  if (links) ok = links->Finish() && ok;
  ::QueryPerformanceCounter(&end);
  const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  if (FILE* report = std::fopen(__argv[4], "a")) {
    std::fprintf(report, "%s_ms=%.1f\n", mode.c_str(), ms);
    std::fclose(report);
  }
  ::CoUninitialize();
  return ok ? 0 : 4;
}
