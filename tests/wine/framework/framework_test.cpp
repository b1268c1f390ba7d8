// The window framework on real windows: message tables, the loop's filters and idle handlers,
// ownership, and worker threads that call into UI-thread windows.
#include <gtest/gtest.h>

#include <atomic>

#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/message_window.h"
#include "framework/worker_thread.h"
#include "support/pump.h"
#include "support/test_ids.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

// Drives dialogs, message loops and worker threads through real window messages, then reads the
// counters and answers that the handlers left behind. Handlers are registered in constructors, so
// they are in place before Create or DoModal makes the window and its first messages arrive. Loop
// tests leave Run through an idle handler that posts the quit code 33. Worker tests call from a
// second thread into a window of the test thread, which must keep serving sent messages while it
// waits.
class TestDialog : public fw::Dialog {
 public:
  TestDialog() {
    OnCommand(IDB_TEST_BUTTON, BN_CLICKED, [this](fw::Msg&) {
      ++clicks;
      return 0;
    });
    OnMessage(WM_SETTEXT, [this](fw::Msg& m) {
      ++setTextSeen;
      m.handled = false;  // let the dialog really change its caption
      return 0;
    });
    // Doubling wParam gives an answer that default processing would not produce: 21 comes back as
    // 42, and 1 as 2. The worker tests use it to prove that a call really went through the
    // handler.
    OnMessage(WM_APP + 7, [](fw::Msg& m) { return static_cast<LRESULT>(m.wParam * 2); });
  }
  int clicks = 0;
  int setTextSeen = 0;
};

TEST(Dialog, CommandReachesItsHandler) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  ::SendMessageA(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(IDB_TEST_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog.Item(IDB_TEST_BUTTON)));
  EXPECT_EQ(dialog.clicks, 1);
  // Another notification code of the same control is not this entry's.
  ::SendMessageA(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(IDB_TEST_BUTTON, BN_SETFOCUS), 0);
  // The control id alone is not enough for a match: BN_SETFOCUS from the same button leaves the
  // count at 1.
  EXPECT_EQ(dialog.clicks, 1);
}

TEST(Dialog, HandlerAnswerAndDefaultProcessing) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  EXPECT_EQ(::SendMessageA(dialog.Hwnd(), WM_APP + 7, 21, 0), 42);
  ASSERT_TRUE(dialog.SetText("Neuer Titel"));
  EXPECT_EQ(dialog.setTextSeen, 1);
  EXPECT_EQ(dialog.Text(), "Neuer Titel");  // the unhandled message still did its work
}

TEST(Dialog, TimerEntryMatchesItsIdOnly) {
  class Timers : public fw::Dialog {
   public:
    Timers() {
      // The comma expression counts first and then yields 0 as the handler's answer.
      OnTimer(5, [this](fw::Msg&) { return ++five, 0; });
      // This general entry catches only what the entry for id 5 leaves over. Timer 5 must not be
      // counted twice, and timer 6 must land here, so both counters end at 1.
      OnMessage(WM_TIMER, [this](fw::Msg&) { return ++other, 0; });
    }
    int five = 0, other = 0;
  } dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  dialog.Send(WM_TIMER, 5, 0);
  dialog.Send(WM_TIMER, 6, 0);
  EXPECT_EQ(dialog.five, 1);
  EXPECT_EQ(dialog.other, 1);
}

TEST(Dialog, DestroyingTheObjectDestroysItsWindow) {
  HWND hwnd = nullptr;
  {
    // The inner block ends the object's life while hwnd survives outside, so the handle can still
    // be tested afterwards.
    TestDialog dialog;
    hwnd = dialog.Create(IDD_TEST_DIALOG, nullptr);
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(fw::Dialog::FromHandle(hwnd), &dialog);
  }
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(Dialog, ModelessCancelDestroysModalCancelEnds) {
  TestDialog modeless;
  HWND hwnd = modeless.Create(IDD_TEST_DIALOG, nullptr);
  ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  // The object must also forget its handle; otherwise later calls would address a window that no
  // longer exists.
  EXPECT_EQ(modeless.Hwnd(), nullptr);

  class Modal : public fw::Dialog {
   public:
    Modal() {
      // IDOK is posted, not sent, so it waits in the queue until the modal loop runs and the
      // dialog is fully set up. Answering TRUE lets the dialog manager set the initial focus.
      OnMessage(WM_INITDIALOG, [this](fw::Msg& m) {
        ::PostMessageA(m.hwnd, WM_COMMAND, IDOK, 0);
        return TRUE;
      });
    }
  } modal;
  EXPECT_EQ(modal.DoModal(IDD_TEST_DIALOG, nullptr), IDOK);
}

TEST(Dialog, ChildPage) {
  TestDialog parent;
  ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
  fw::Dialog page;
  HWND hwnd = page.Create(IDD_TEST_CHILD, parent.Hwnd());
  ASSERT_TRUE(hwnd);
  // GetParent also returns the owner of a popup, so the style check that follows is what proves a
  // true child window.
  EXPECT_EQ(::GetParent(hwnd), parent.Hwnd());
  EXPECT_TRUE(page.Style() & WS_CHILD);
}

class KeyEater : public fw::MessageFilter {
 public:
  // Answering true consumes the message, and the loop then does not dispatch it. Everything except
  // the key Q passes through.
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message != WM_KEYDOWN || msg.wParam != 'Q') return false;
    ++eaten;
    return true;
  }
  int eaten = 0;
};

class CountingIdle : public fw::IdleHandler {
 public:
  // With quitAfter at 0 the handler only counts. Otherwise the run that reaches the limit posts
  // the quit message, whose code Run returns.
  void OnIdle() override {
    ++runs;
    if (quitAfter && runs >= quitAfter) ::PostQuitMessage(33);
  }
  int runs = 0;
  int quitAfter = 0;
};

TEST(MessageLoop, FilterConsumesKeyBeforeDispatch) {
  class KeyCounter : public fw::Dialog {
   public:
    KeyCounter() {
      OnMessage(WM_KEYDOWN, [this](fw::Msg&) { return ++keys, 0; });
    }
    int keys = 0;
  } dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  fw::MessageLoop loop;
  KeyEater eater;
  loop.AddFilter(&eater);
  CountingIdle idle;
  // Idle work starts only once the queue is empty, so both posted messages have been dealt with
  // before the first idle run ends the loop.
  idle.quitAfter = 1;
  loop.AddIdleHandler(&idle);
  HWND edit = dialog.Item(IDE_TEST_EDIT);
  ::PostMessageA(edit, WM_KEYDOWN, 'Q', 0);
  ::PostMessageA(edit, WM_CHAR, 'Z', 0);
  EXPECT_EQ(loop.Run(), 33);
  EXPECT_EQ(eater.eaten, 1);
  // The consumed key never reached the edit; the character after it did.
  EXPECT_EQ(fw::WindowRef::TextOf(edit), "Z");
}

TEST(MessageLoop, IdleHandlersRunWhenTheQueueIsEmptyAndQuitCodeIsReturned) {
  fw::MessageLoop loop;
  CountingIdle idle;
  // One idle run per emptied queue means that the timer has to wake the loop before the third run
  // can post the quit message.
  idle.quitAfter = 3;
  loop.AddIdleHandler(&idle);
  // Each timer message restarts idle work once the queue is empty again.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 10, nullptr);
  EXPECT_EQ(loop.Run(), 33);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(idle.runs, 3);
}

TEST(WorkerThread, SetWindowPosFromWorkerTakesEffect) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  HWND hwnd = dialog.Hwnd();
  fw::WorkerThread worker;
  // Moving a window of another thread sends messages to that thread, so this call can finish only
  // while the test thread serves them. A plain blocking wait there would leave both threads
  // waiting for each other.
  ASSERT_TRUE(worker.Start([hwnd](fw::WorkerThread&) {
    ::SetWindowPos(hwnd, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }));
  ASSERT_TRUE(worker.AwaitWhilePumping(5000));
  RECT r = dialog.WindowRect();
  EXPECT_EQ(r.left, 123);
  EXPECT_EQ(r.top, 77);
}

TEST(WorkerThread, AwaitingWhileWorkerSendsDoesNotDeadlock) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  HWND hwnd = dialog.Hwnd();
  // Atomic because the worker increments it while the test thread is still polling it.
  std::atomic<int> answers{0};
  fw::WorkerThread worker;
  ASSERT_TRUE(worker.Start([hwnd, &answers](fw::WorkerThread& self) {
    // Keeps calling into the UI thread until told to stop.
    while (!self.WaitForStop(1))
      if (::SendMessageA(hwnd, WM_APP + 7, 1, 0) == 2) ++answers;
  }));
  EXPECT_TRUE(PumpUntil([&] { return answers.load() >= 5; }));
  // The worker may be inside SendMessageA when the stop request arrives. The pumping wait answers
  // that last call, after which WaitForStop returns true and the thread ends.
  worker.RequestStop();
  EXPECT_TRUE(worker.AwaitWhilePumping(5000));
  EXPECT_FALSE(worker.Running());
}

TEST(WorkerThread, AwaitingAnswersSentMessagesAndKeepsPostedOnes) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, nullptr));
  HWND hwnd = dialog.Hwnd();
  ::PostMessageA(hwnd, WM_APP + 9, 3, 0);
  // A plain variable is enough here, as it is read only after the wait has reported the worker's
  // end.
  LRESULT answer = 0;
  fw::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&](fw::WorkerThread&) {
    ::Sleep(20);
    answer = ::SendMessageA(hwnd, WM_APP + 7, 1, 0);
  }));
  // This wait answers sent messages but leaves posted ones in the queue, so the message posted
  // above must still be there with its wParam of 3.
  EXPECT_TRUE(worker.AwaitAnsweringSent(5000));
  EXPECT_FALSE(worker.Running());
  EXPECT_EQ(answer, 2);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, hwnd, WM_APP + 9, WM_APP + 9, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);

  fw::WorkerThread slow;
  // This worker outlasts the 30 ms wait by far, so the wait has to report failure and leave the
  // thread running.
  ASSERT_TRUE(slow.Start([](fw::WorkerThread& self) { self.WaitForStop(5000); }));
  EXPECT_FALSE(slow.AwaitAnsweringSent(30));
  EXPECT_TRUE(slow.Running());
}

TEST(WorkerThread, QuitSeenWhileAwaitingIsKept) {
  fw::WorkerThread worker;
  // The worker lives for about 50 ms, so the quit message is already pending while the test thread
  // pumps.
  ASSERT_TRUE(worker.Start([](fw::WorkerThread& self) { self.WaitForStop(50); }));
  ::PostQuitMessage(5);
  EXPECT_TRUE(worker.AwaitWhilePumping(5000));
  MSG msg;
  // A wait that swallowed WM_QUIT would keep the outer message loop from ever ending, so the
  // message must be available again afterwards with its exit code.
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

// A message-only window hears no broadcast; the other kind does (a display change reaches it),
// is never shown and answers a worker's sent message the same way.
TEST(MessageWindowKinds, OnlyTheTopLevelKindHearsBroadcasts) {
  // A registered message number is unique to its name across the system, so unrelated broadcasts
  // cannot raise the count.
  const UINT broadcast = ::RegisterWindowMessageA("GlimmerfallMessageWindowTest");
  struct Row {
    fw::MessageWindow::Kind kind;
    bool hears;
  } rows[] = {{fw::MessageWindow::Kind::kMessageOnly, false}, {fw::MessageWindow::Kind::kHearsBroadcasts, true}};
  for (const Row& r : rows) {
    // Declared before the window, and so destroyed after it, because the window's handler refers
    // to this counter.
    int heard = 0;
    fw::MessageWindow window;
    ASSERT_TRUE(window.Create(
        [&](fw::Msg& m) -> LRESULT {
          if (m.message == broadcast) ++heard;
          if (m.message == WM_APP + 3) return 42;
          // Everything else goes on to default processing, which window creation itself depends
          // on.
          m.handled = false;
          return 0;
        },
        r.kind));
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(HWND_BROADCAST, broadcast, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    Pump(50);
    EXPECT_EQ(heard > 0, r.hears) << static_cast<int>(r.kind);
    EXPECT_FALSE(::IsWindowVisible(window.Hwnd()));
    LRESULT answer = 0;
    fw::WorkerThread worker;
    worker.Start([&](fw::WorkerThread&) { answer = ::SendMessageA(window.Hwnd(), WM_APP + 3, 0, 0); });
    worker.AwaitWhilePumping(5000);
    EXPECT_EQ(answer, 42);
  }
}

}  // namespace
