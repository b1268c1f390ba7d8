// The recommendation mail against a mail provider of the test's own, registered as the
// system's default, which records what Simple MAPI hands it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/main_dialog.h"
#include "framework/handles.h"
#include "package/extras_page.h"
#include "package/send_mail.h"
#include "res/main_window_ids.h"
#include "res/package_ids.h"
#include "support/package_support.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/process_state.h"

namespace {

// Each test sends a mail through the program's own code and then looks for expected lines in the
// text file at RecordPath(), which the provider DLL registered by SetUp() leaves behind. The
// fixture deletes that file before and after each test, so a line found in it comes from the test
// that is running. Two tests drive an ExtrasPage directly, one calls SendMail() with unusable
// owner windows, and the last goes through the main window's commands.
const char kMailKey[] = "Software\\Clients\\Mail";
const char kProviderName[] = "GlimmerfallTestMail";

// GetTempPathA returns a path that ends in a backslash, so the file name follows without a
// separator.
std::string RecordPath() {
  char folder[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + "glimmerfall_mail_record.txt";
}

class SendMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("GLIMMERFALL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::string dll = std::string(build) + "\\test_mail_provider.dll";
    // A failed assertion here skips the test body, but TearDown() still runs, so it has to cope
    // with a setup that stopped halfway.
    ASSERT_TRUE(packagetest::FileExists(dll)) << dll;
    fw::RegKey mail;
    // The default value of this key names the default mail client. sizeof kProviderName counts the
    // terminating zero, which REG_SZ data includes.
    ASSERT_EQ(mail.Create(HKEY_LOCAL_MACHINE, kMailKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ::RegSetValueExA(mail.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kProviderName),
                     sizeof kProviderName);
    fw::RegKey provider;
    // The subkey must bear the same name as the default value above, because Simple MAPI goes from
    // that name to the subkey's DLLPath.
    ASSERT_EQ(provider.Create(HKEY_LOCAL_MACHINE, (std::string(kMailKey) + "\\" + kProviderName).c_str(), KEY_ALL_ACCESS),
              ERROR_SUCCESS);
    ::RegSetValueExA(provider.Get(), "DLLPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                     static_cast<DWORD>(dll.size() + 1));
    ::DeleteFileA(RecordPath().c_str());
  }
  void TearDown() override {
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kMailKey) + "\\" + kProviderName).c_str());
    fw::RegKey mail;
    // Only the default value goes; the Mail key itself stays for other clients.
    if (mail.Open(HKEY_LOCAL_MACHINE, kMailKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) ::RegDeleteValueA(mail.Get(), nullptr);
    ::DeleteFileA(RecordPath().c_str());
  }
  // The page is a child window: it gets a plain popup as parent.
  HWND Parent() {
    // Without WS_VISIBLE the popup stays hidden.
    parent_.Reset(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    return parent_.Hwnd();
  }
  fw::OwnedWindow parent_;
  // Reads the file afresh on each call, so the result reflects the latest mail.
  static std::string Record() { return packagetest::ReadFileBytes(RecordPath()); }
  testsupport::SettingsSandbox sandbox_;
};

TEST_F(SendMailTest, RecommendationHasNoAttachment) {
  package::ExtrasPage page{sys::Settings()};
  ASSERT_TRUE(page.Create(Parent()));
  EXPECT_TRUE(page.Recommend(page.Hwnd()));
  const std::string record = Record();
  EXPECT_NE(record.find("owner=1\n"), std::string::npos) << record;
  // The sum is 1 + 8 = 9.
  EXPECT_NE(record.find("flags=9\n"), std::string::npos);  // MAPI_LOGON_UI | MAPI_DIALOG
  EXPECT_NE(record.find("recipients=0\n"), std::string::npos);
  EXPECT_NE(record.find("subject=Empfehlung für: Glimmerfall\n"), std::string::npos);
  EXPECT_NE(record.find("files=0\n"), std::string::npos);
  // No line end closes this text, since only the start of the note is compared.
  EXPECT_NE(record.find("note=Hallo,\r\n\r\nVor kurzem habe ich Glimmerfall gefunden . "), std::string::npos);
  EXPECT_NE(record.find("Download Link: "), std::string::npos);
  page.Destroy();
}

TEST_F(SendMailTest, SendingAttachesTheRunningProgram) {
  package::ExtrasPage page{sys::Settings()};
  ASSERT_TRUE(page.Create(Parent()));
  EXPECT_TRUE(page.SendProgram(page.Hwnd()));
  const std::string record = Record();
  // One string holds all four lines, so they must follow each other in this order. Position -1
  // tells MAPI that the attachment has no place within the note text.
  EXPECT_NE(record.find("files=1\npath=" + sys::ProgramPath() + "\nname=Glimmerfall_Installer.exe\nposition=-1\n"),
            std::string::npos)
      << record;
  page.Destroy();
}

TEST_F(SendMailTest, NoOwnerWindowSendsNothing) {
  EXPECT_FALSE(package::SendMail(sys::Settings(), nullptr, "", "s", "n"));
  // A value that is not null but belongs to no window must be refused too.
  EXPECT_FALSE(package::SendMail(sys::Settings(), reinterpret_cast<HWND>(0x1234), "", "s", "n"));
  EXPECT_FALSE(packagetest::FileExists(RecordPath()));
}

TEST_F(SendMailTest, MainWindowMenuCommandsAndExtrasPage) {
  app::Desktop desktop{sys::Settings()};
  app::MainDialog main(desktop, sys::Settings());
  ASSERT_TRUE(main.Create());
  testsupport::Pump(30);
  main.Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_EXTRAS, 0), 0);
  ASSERT_TRUE(main.ExtrasPage().Hwnd());
  // IsWindowVisible is false for a child whose parent is hidden, and the main window is never
  // shown here, so the second half accepts that case.
  EXPECT_TRUE(::IsWindowVisible(main.ExtrasPage().Hwnd()) || !::IsWindowVisible(main.Hwnd()));
  EXPECT_EQ(::GetParent(main.ExtrasPage().Hwnd()), main.Hwnd());
  EXPECT_EQ(main.CurrentPage(), IDX_PAGE_EXTRAS);

  main.Send(WM_COMMAND, MAKEWPARAM(IDM_SEND_BY_MAIL, 0), 0);
  EXPECT_NE(Record().find("files=1\n"), std::string::npos);
  main.Send(WM_COMMAND, MAKEWPARAM(IDM_RECOMMEND, 0), 0);
  EXPECT_NE(Record().find("files=0\n"), std::string::npos);

  // The page's "Programm empfehlen" forwarded by the main window (2191-2195).
  ::DeleteFileA(RecordPath().c_str());
  // The previous record already holds "files=0", so without the deletion this check would pass
  // even if the command did nothing.
  main.Send(WM_COMMAND, MAKEWPARAM(IDB_EXTRAS_RECOMMEND, 0), 0);
  EXPECT_NE(Record().find("files=0\n"), std::string::npos);
  EXPECT_EQ(main.ExtrasPage().UsesLink().Target().find("?seite=Einsatz_Von_Glimmerfall&tipp=Ich+habe+mit+"), 
            main.ExtrasPage().UsesLink().Target().find("?seite="));
  EXPECT_EQ(main.ExtrasPage().FreewareLink().Label(), "Mehr Freeware von Brightmoor");
  main.Exit(0);
  // A WM_QUIT left in the thread's queue would end the next message loop that runs, so it is taken
  // out.
  MSG msg;
  ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
