#include "app/run.h"

#include <memory>

#include "app/core/start_plan.h"
#include "app/help_window.h"
#include "app/main_dialog.h"
#include "app/preview_window.h"
#include "package/installer.h"
#include "package/package_start.h"
#include "package/uninstaller.h"
#include "system/autostart.h"
#include "system/core/program_info.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "app/single_instance.h"
#include "framework/message_loop.h"
#include "framework/module.h"
#include "screensaver/screensaver_window.h"

namespace app {

namespace {

// Registers the thread's message loop with the module for as long as it lives.
class LoopRegistration {
 public:
  explicit LoopRegistration(fw::MessageLoop& loop) : registered_(fw::Module().AddMessageLoop(&loop)) {}
  ~LoopRegistration() { Reset(); }
  LoopRegistration(const LoopRegistration&) = delete;
  LoopRegistration& operator=(const LoopRegistration&) = delete;
  void Reset() {
    if (registered_) fw::Module().RemoveMessageLoop();
    registered_ = false;
  }

 private:
  bool registered_;
};

// The windows the run function owns. Members go in reverse order: preview, screensaver,
// main window, and the running desktop after every page.
struct RunWindows {
  explicit RunWindows(sys::SettingsStore& settings)
      : desktop(settings), main(desktop, settings), screensaver(settings) {}
  Desktop desktop;
  MainDialog main;
  screensaver::ScreensaverWindow screensaver;
  PreviewWindow preview;
};

// Wakes the running instance a second time; true when it answered as the program does and
// took the command line (if there is one).
bool HandOverToRunningInstance(HWND running, const std::string& commandLine) {
  const UINT message = sys::ActivationMessage();
  LRESULT answer = 0;
  if (!SendToInstance(running, message, message, 1, &answer) || answer != static_cast<LRESULT>(message))
    return false;
  if (!commandLine.empty()) SendCommandLine(running, commandLine);
  return true;
}

// A package start ends with the quit code its dialogs posted, when they posted one.
int PackageQuitCode() {
  MSG msg;
  if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
  return 0;
}

}  // namespace

int Run(sys::SettingsStore& settings, const std::string& commandLine, int show) {
  sys::SetCommandLine(commandLine);
  fw::MessageLoop loop;
  LoopRegistration registration(loop);

  const std::string programPath = sys::ProgramPath();
  const StartPlan plan = AnalyseCommandLine(commandLine, programPath);

  // A "flurrix:" link skips every step that reads switches from the command line.
  if (!plan.link) {
    if (package::PackageStart(settings, commandLine)) return PackageQuitCode();

    if (plan.help) {
      HelpAnchor() = plan.helpAnchor;
      OpenHelp(sys::ProgramName() + " Hilfe");
      return 1;
    }

    bool handled = package::InstallDispatch(commandLine);
    if (!handled && plan.uninstallSwitch) handled = package::UninstallDispatch(commandLine);
    if (handled) {
      if (package::Uninstalled()) sys::DisableAutostart(sys::ProgramName());
      return 0;
    }
  }

  InstanceMutex mutex(sys::kInstanceMutexName);
  // The search itself brings the running instance to the front, whatever this start does next.
  // A start that came just before this one may not have its window yet: wait for it a while.
  HWND running = mutex.OtherInstance() ? AwaitRunningInstance(sys::ActivationMessage(), kInstanceWaitMs) : nullptr;

  const std::string folder = ProgramFolder(programPath);
  if (!folder.empty()) ::SetCurrentDirectoryA(folder.c_str());

  auto windows = std::make_unique<RunWindows>(settings);
  switch (plan.mode) {
    case RunMode::Preview:
      if (!windows->preview.Create(reinterpret_cast<HWND>(plan.saverSwitch.preview))) return 0;
      break;
    case RunMode::Screensaver:
      if (!windows->screensaver.Create()) return 0;
      break;
    case RunMode::Normal:
      if (running && HandOverToRunningInstance(running, commandLine)) return 0;
      if (!windows->main.Create()) return 0;
      if (plan.background)
        HideToTray(windows->main.Hwnd(), false);
      else
        windows->main.Show(show);
      if (plan.selfHandOver) SendCommandLine(windows->main.Hwnd(), commandLine);
      break;
  }

  const int exitCode = loop.Run();

  registration.Reset();
  mutex.Close();
  windows.reset();
  return exitCode;
}

}  // namespace app
