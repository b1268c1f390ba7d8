// Start-up across real processes: the hand-over to a running instance, the help start, the
// screensaver start and its preview, and the pieces the running instance answers with.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/activation_answer.h"
#include "system/core/program_info.h"
#include "app/core/start_plan.h"
#include "app/preview_window.h"
#include "system/process_state.h"
#include "framework/dialog.h"
#include "res/startup_ids.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/startup_test_ids.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ProgramUnderTest;

// Stands for a running Glimmerfall: holds the instance mutex and a window that answers the
// activation message as the main window does and records what is handed over.
class FakeInstance : public fw::Dialog {
 public:
  FakeInstance() : mutex_(::CreateMutexA(nullptr, FALSE, sys::kInstanceMutexName)) {
    OnMessage(sys::ActivationMessage(), [this](fw::Msg& m) {
      ++activations;
      return app::AnswerActivation(m.hwnd);
    });
    OnMessage(WM_COPYDATA, [this](fw::Msg& m) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.lParam);
      ++copies;
      transferId = data->dwData;
      received.assign(static_cast<const char*>(data->lpData), data->cbData);
      return 0;
    });
    Create(IDD_TEST_POPUP, nullptr);
  }
  int activations = 0;
  int copies = 0;
  ULONG_PTR transferId = 0;
  std::string received;  // with its terminating zero

 private:
  fw::Handle mutex_;
};

bool IsMainWindow(HWND w) {
  char title[64] = {};
  ::GetWindowTextA(w, title, sizeof title);
  return sys::MainWindowTitle("Glimmerfall") == title;
}

bool CoversTheScreenOnTop(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  return ::IsWindowVisible(w) && (::GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) && r.left <= 0 &&
         r.top <= 0 && r.right >= ::GetSystemMetrics(SM_CXSCREEN) && r.bottom >= ::GetSystemMetrics(SM_CYSCREEN);
}

TEST(Startup, SecondStartBringsTheRunningWindowBackAndHandsItsCommandLineOver) {
  FakeInstance running;
  ASSERT_TRUE(running.Hwnd());
  // Minimised, then hidden into the tray.
  running.Show(SW_SHOWMINNOACTIVE);
  running.Show(SW_HIDE);

  ChildProcess plain(ProgramUnderTest(), "");
  ASSERT_TRUE(plain.Started()) << ProgramUnderTest();
  ASSERT_TRUE(plain.WaitForExit());
  EXPECT_EQ(plain.ExitCode(), 0);
  EXPECT_TRUE(running.IsVisible());
  EXPECT_FALSE(::IsIconic(running.Hwnd()));
  EXPECT_FALSE(running.ExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(running.copies, 0) << "nothing to hand over";
  EXPECT_GE(running.activations, 2) << "the search and the second activation";

  const char* commandLines[] = {
      "\"flurrix:x\" -install+C:\\x.exe /s\"",  // a link: its switches must not act
      "flurrix:addnews?url=http://example.org/feed.xml",
      "-bg -x",
      "/c",
      "-x -help",  // "-help" not at the start is no help request
  };
  for (const char* commandLine : commandLines) {
    running.copies = 0;
    running.received.clear();
    ChildProcess second(ProgramUnderTest(), commandLine);
    ASSERT_TRUE(second.WaitForExit()) << commandLine;
    EXPECT_EQ(second.ExitCode(), 0) << commandLine;
    EXPECT_EQ(running.copies, 1) << commandLine;
    EXPECT_EQ(running.transferId, sys::kCommandLineTransferId);
    EXPECT_EQ(running.received, std::string(commandLine) + '\0') << commandLine;
  }
}

// Answers the search, but not the second activation, as a window that only looks like the
// program's would.
class HalfInstance : public fw::Dialog {
 public:
  HalfInstance() : mutex_(::CreateMutexA(nullptr, FALSE, sys::kInstanceMutexName)) {
    OnMessage(sys::ActivationMessage(), [this](fw::Msg& m) {
      if (m.lParam == 1) {
        secondWParam = m.wParam;
        return static_cast<LRESULT>(0);
      }
      return static_cast<LRESULT>(sys::ActivationMessage());
    });
    Create(IDD_TEST_POPUP, nullptr);
  }
  WPARAM secondWParam = 0;

 private:
  fw::Handle mutex_;
};

TEST(Startup, WrongSecondAnswerMakesTheStartItsOwnInstance) {
  HalfInstance impostor;
  ChildProcess second(ProgramUnderTest(), "");
  EXPECT_TRUE(second.WaitForWindow(IsMainWindow)) << "a main window of its own";
  EXPECT_EQ(impostor.secondWParam, static_cast<WPARAM>(sys::ActivationMessage()));
}

TEST(Startup, HelpIsHandledBeforeTheInstanceSearch) {
  FakeInstance running;
  ChildProcess help(ProgramUnderTest(), "-help#EigeneNachrichtenquellen");
  // The help window is modal: it shows with its title, and closing it ends the process.
  HWND window = help.WaitForWindow([](HWND w) {
    char title[64] = {};
    ::GetWindowTextA(w, title, sizeof title);
    return std::string(title) == "Glimmerfall Hilfe";
  });
  ASSERT_TRUE(window);
  ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(help.WaitForExit());
  EXPECT_EQ(help.ExitCode(), 1);
  EXPECT_EQ(running.activations, 0);
  EXPECT_EQ(running.copies, 0);
}

// A copy of the program under another name, removed again with the object.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::string& name) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + name;
    copied_ = ::CopyFileA(ProgramUnderTest().c_str(), path_.c_str(), FALSE) != FALSE;
  }
  ~ProgramCopy() { ::DeleteFileA(path_.c_str()); }
  const std::string& Path() const { return path_; }
  bool Copied() const { return copied_; }

 private:
  std::string path_;
  bool copied_ = false;
};

TEST(Startup, ScreensaverSwitchAndExtensionChooseTheWindow) {
  ProgramCopy saver("glimmerfall_start_test.SCR");
  ASSERT_TRUE(saver.Copied());
  struct Case {
    const std::string program;
    const char* arguments;
    bool screensaver;
  } cases[] = {
      {saver.Path(), "", true},
      {ProgramUnderTest(), "/S", true},
      {saver.Path(), "/c", false},
      {ProgramUnderTest(), "/p", false},  // too short for a window number: a normal start
      // A link is only a link, whatever it holds and whatever the program file is called.
      {ProgramUnderTest(), "\"flurrix:x /s\"", false},
      {saver.Path(), "flurrix:x", false},
  };
  for (const Case& c : cases) {
    ChildProcess child(c.program, c.arguments);
    ASSERT_TRUE(child.Started());
    // The main window or the screensaver window; flakes and the clock may show first.
    HWND shown = child.WaitForWindow([](HWND w) { return IsMainWindow(w) || CoversTheScreenOnTop(w); });
    ASSERT_TRUE(shown) << c.program << " " << c.arguments;
    // Let it settle: a window found first must not be a prelude to the other kind.
    testsupport::Pump(200);
    EXPECT_EQ(CoversTheScreenOnTop(shown), c.screensaver) << c.program << " " << c.arguments;
    EXPECT_EQ(IsMainWindow(shown), !c.screensaver) << c.program << " " << c.arguments;
    // The child object ends the process; an orderly end is tested with the background start.
  }
}

class Host : public fw::Dialog {
 public:
  Host() { Create(IDD_TEST_POPUP, nullptr); }
};

HWND PreviewIn(HWND host) {
  for (HWND child = ::GetWindow(host, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgItem(child, IDT_PREVIEW_TEXT)) return child;
  return nullptr;
}

TEST(Startup, PreviewRunsInsideTheGivenWindowAndEndsWithMinusOne) {
  enum class End { Cancel, Ok, HostDestroyed };
  for (End end : {End::Cancel, End::Ok, End::HostDestroyed}) {
    Host host;  // stays hidden: showing it would only slow the test down
    char arguments[32];
    std::snprintf(arguments, sizeof arguments, "/p %ld", static_cast<long>(reinterpret_cast<INT_PTR>(host.Hwnd())));
    ChildProcess preview(ProgramUnderTest(), arguments);
    HWND window = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (window = PreviewIn(host.Hwnd())) != nullptr; }, 15000))
        << arguments;
    EXPECT_TRUE(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return (::GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }, 5000));
    EXPECT_EQ(fw::WindowRef(window).ItemText(IDT_PREVIEW_TEXT), "Glimmerfall 1.81");
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, preview.Id());

    if (end == End::HostDestroyed)
      host.Destroy();
    else
      ::PostMessageA(window, WM_COMMAND, end == End::Ok ? IDOK : IDCANCEL, 0);
    ASSERT_TRUE(preview.WaitForExit());
    EXPECT_EQ(preview.ExitCode(), app::kPreviewExitCode);
  }
}

TEST(Startup, PreviewOfNoWindowEndsWithZero) {
  ChildProcess preview(ProgramUnderTest(), "/p 1234");
  ASSERT_TRUE(preview.WaitForExit());
  EXPECT_EQ(preview.ExitCode(), 0);
}

TEST(Startup, BackgroundStartIsHiddenUntilASecondStartBringsItBack) {
  ChildProcess first(ProgramUnderTest(), "-bg");
  HWND main = first.WaitForWindow(IsMainWindow);
  ASSERT_TRUE(main);
  testsupport::Pump(200);
  EXPECT_FALSE(::IsWindowVisible(main));

  ChildProcess second(ProgramUnderTest(), "");
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(::IsWindowVisible(main));

  ::PostMessageA(main, WM_COMMAND, 1024, 0);
  ASSERT_TRUE(first.WaitForExit());
  EXPECT_EQ(first.ExitCode(), 0);
}

TEST(Startup, TwoStartsShortlyAfterEachOtherGiveOneInstance) {
  // At once and 300 ms apart: the later start finds the mutex before the first one's window.
  for (DWORD gap : {0u, 300u}) {
    ChildProcess first(ProgramUnderTest(), "-bg");
    ASSERT_TRUE(first.Started());
    testsupport::Pump(gap);
    ChildProcess second(ProgramUnderTest(), "-bg");
    ASSERT_TRUE(second.Started());
    // One of the two hands over and ends with 0; the other keeps its main window.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
          return first.Ended() ||
                 second.Ended();
        },
        20000))
        << "gap " << gap << ": neither start ended";
    testsupport::Pump(1000);  // a second instance would still be running now
    ChildProcess& running = first.Ended() ? second : first;
    ChildProcess& ended = &running == &first ? second : first;
    ASSERT_TRUE(ended.WaitForExit());
    EXPECT_EQ(ended.ExitCode(), 0) << "gap " << gap;
    EXPECT_FALSE(running.Ended()) << "gap " << gap << ": both starts ended";
    HWND main = running.WaitForWindow(IsMainWindow);
    ASSERT_TRUE(main) << "gap " << gap;
    ::PostMessageA(main, WM_COMMAND, 1024, 0);
    ASSERT_TRUE(running.WaitForExit()) << "gap " << gap;
  }
}

TEST(PreviewWindow, SwallowsActivationAndClicksAndQuitsOnCancel) {
  Host host;
  app::PreviewWindow preview;
  ASSERT_TRUE(preview.Create(host.Hwnd()));
  EXPECT_EQ(::GetParent(preview.Hwnd()), host.Hwnd());

  for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    ::SetWindowLongPtrA(preview.Hwnd(), DWLP_MSGRESULT, 77);
    EXPECT_EQ(::SendMessageA(preview.Hwnd(), message, 0, 0), 0) << message;
  }
  HWND hwnd = preview.Hwnd();
  ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  MSG quit{};
  ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(static_cast<int>(quit.wParam), app::kPreviewExitCode);
}

TEST(PreviewWindow, DestroyingTheObjectPostsNoQuit) {
  Host host;
  {
    app::PreviewWindow preview;
    ASSERT_TRUE(preview.Create(host.Hwnd()));
  }
  MSG quit{};
  EXPECT_FALSE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
