#include "package/install_executor.h"

#include "framework/win32.h"

#include <objidl.h>
#include <shlobj.h>

#include <functional>
#include <memory>

#include "framework/handles.h"
#include "framework/worker_thread.h"
#include "package/package_files.h"
#include "system/process_state.h"
#include "system/registry_values.h"
#include "system/url_scheme.h"

namespace package {

namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Writes a shell link; any failing step ends it. `prepared` is called once the link holds its
// target, before it is saved.
bool WriteShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                   const std::string& arguments, int iconIndex, const std::function<void()>& prepared) {
  IShellLinkA* shell = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
    return false;
  bool saved = false;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shell->SetPath(target.c_str())) && SUCCEEDED(shell->SetWorkingDirectory(workingFolder.c_str())) &&
      SUCCEEDED(shell->SetArguments(arguments.c_str())) &&
      SUCCEEDED(shell->SetIconLocation(target.c_str(), iconIndex)) &&
      SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (prepared) prepared();
    wchar_t wide[MAX_PATH * 2] = {};
    if (::MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH * 2) > 0)
      saved = SUCCEEDED(file->Save(wide, TRUE));
    file->Release();
  }
  shell->Release();
  return saved;
}

// The install's shortcuts, each saved on a thread of its own while the package is extracted:
// under Wine every IPersistFile::Save starts a helper process and takes 10 to 15 ms, one after
// the other 75 ms for six links, side by side about 40. A link takes its target's size and
// times when it is given the target, so the program file must not be rewritten before Prepared().
class ShortcutSaver {
 public:
  ShortcutSaver() = default;
  ShortcutSaver(const ShortcutSaver&) = delete;
  ShortcutSaver& operator=(const ShortcutSaver&) = delete;
  ~ShortcutSaver() { Finish(); }

  void Add(const std::string& target, const std::string& link, const std::string& workingFolder,
           const std::string& arguments, int iconIndex) {
    auto job = std::make_unique<Job>();
    job->prepared.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE prepared = job->prepared.Get();
    bool* made = &job->made;
    const bool started = prepared && job->thread.Start([=](fw::WorkerThread&) {
      const bool com = SUCCEEDED(::CoInitialize(nullptr));
      *made = WriteShortcut(target, link, workingFolder, arguments, iconIndex, [prepared] { ::SetEvent(prepared); });
      ::SetEvent(prepared);  // also when a step failed
      if (com) ::CoUninitialize();
    });
    job->threaded = started;
    if (!started) job->made = WriteShortcut(target, link, workingFolder, arguments, iconIndex, nullptr);
    jobs_.push_back(std::move(job));
  }
  // Every link has its target. Only sent messages are answered meanwhile: dispatching the
  // dialog's queued paints here cost 30 ms.
  void Prepared() {
    for (const auto& job : jobs_)
      if (job->threaded) fw::WaitAnsweringSent(job->prepared.Get(), INFINITE);
  }
  // Every link is saved; which were, in the order they were added.
  std::vector<bool> Finish() {
    std::vector<bool> made;
    for (const auto& job : jobs_) {
      job->thread.AwaitAnsweringSent(INFINITE);
      made.push_back(job->made);
    }
    jobs_.clear();
    return made;
  }

 private:
  struct Job {
    fw::Handle prepared;
    fw::WorkerThread thread;
    bool threaded = false;
    bool made = false;  // written by the thread, read after it ended
  };
  std::vector<std::unique_ptr<Job>> jobs_;
};

bool WriteWholeFile(const std::string& path, const std::string& text) {
  fw::Handle file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

bool ExecuteInstall(const InstallPlan& plan, const InstallRun& run, InstallQuestions& questions) {
  const std::string& F = plan.folder;
  const std::string& E = plan.programFile;
  if (Exists(F) && !questions.OverwriteFolder(F)) return false;
  MakeFolders(F, false);
  if (!Exists(F)) questions.FolderNotMade(F);

  for (;;) {
    ::SetFileAttributesA(E.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
    if (::CopyFileA(run.runningProgram.c_str(), E.c_str(), FALSE)) break;
    if (!questions.RetryProgramCopy(E)) return false;
  }
  ::SetFileAttributesA(E.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
  ::DeleteFileA(plan.uninstallList.c_str());

  // Missing keys are created; without administrative rights this fails silently.
  for (const PlannedValue& v : plan.registry)
    sys::RegWriteValue(HKEY_LOCAL_MACHINE, v.key, v.name.c_str(), v.value.c_str(),
                       static_cast<DWORD>(v.value.size() + 1), REG_SZ);

  ::CreateDirectoryA(plan.programGroup.c_str(), nullptr);
  ShortcutSaver links;
  for (const PlannedShortcut& s : plan.shortcuts) links.Add(E, s.link, F, s.arguments, s.icon);

  sys::SetInstalledProgramPath(E);
  sys::RegisterUrlScheme();
  PackageApplyReport report;
  if (run.package) {
    links.Prepared();  // the package brings the program file again
    report = run.package->ApplyPackage(F, run.activateScreensaver);
  }
  // A link that could not be made (no quick launch bar) is not listed.
  const std::vector<bool> made = links.Finish();
  if (!report.Whole()) questions.PackageIncomplete(report);
  if (plan.startProgram) ::ShellExecuteA(nullptr, "open", E.c_str(), nullptr, F.c_str(), SW_SHOW);

  for (const std::string& folder : plan.foldersAfterwards) ::CreateDirectoryA(folder.c_str(), nullptr);
  WriteWholeFile(plan.uninstallList, UninstallListText(plan, made));
  return true;
}

bool CreateShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                    const std::string& arguments, int iconIndex) {
  return WriteShortcut(target, link, workingFolder, arguments, iconIndex, nullptr);
}

}  // namespace package
