/*
 * Checks how the help dialog turns the shared help anchor into an address, how its browser area
 * follows the window size, and what happens when there is no browser control. The anchor is a
 * global that the dialog picks up, so a test sets it before creating the dialog and clears it
 * afterwards. Each dialog gets a recording shell, whose list of targets shows what would have been
 * opened. The page text itself is checked twice, once in the program's resources and once in the
 * copy written to disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_window.h"
#include "res/main_window_ids.h"
#include "support/pump.h"
#include "support/recording_shell.h"

namespace {


// Returns an empty string when the file cannot be opened, so the searches in the text then fail
// and no separate error is needed.
std::string FileText(const std::string& path) {
  std::string text;
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  ::CloseHandle(file);
  return text;
}

// The dialogs get a shell that records: nothing reaches the system's browser.
using RecordedShell = testsupport::RecordingShell;

std::string ProgramPath() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(HelpWindow, NavigatesToTheHelpResourceAtTheAnchor) {
  RecordedShell shell;
  struct Case {
    const char* anchor;
  } cases[] = {{"#Desktopuhr"}, {""}};
  for (const Case& c : cases) {
    // Set before the dialog is made. The anchor follows the page number directly, so "#Desktopuhr"
    // gives an address ending in "/209#Desktopuhr" and the empty one ends in "/209".
    app::HelpAnchor() = c.anchor;
    app::HelpDialog dialog("Glimmerfall Hilfe", shell);
    ASSERT_TRUE(dialog.Create(IDD_HELP, nullptr));
    EXPECT_EQ(dialog.Text(), "Glimmerfall Hilfe");
    EXPECT_EQ(dialog.Address(), "res://" + ProgramPath() + "/209" + c.anchor);
    // Return is swallowed; the help stays open.
    dialog.Send(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(dialog.Hwnd()));
  }
  app::HelpAnchor().clear();
}

TEST(HelpWindow, BrowserAreaFollowsTheSize) {
  RecordedShell shell;
  app::HelpDialog dialog("Hilfe", shell);
  ASSERT_TRUE(dialog.Create(IDD_HELP, nullptr));
  ::SetWindowPos(dialog.Hwnd(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  RECT client = dialog.ClientRect();
  RECT view{};
  ::GetWindowRect(dialog.Item(IDP_HELP_BROWSER), &view);
  // The left margin is expected again on the right: with a client width of 690 and the view
  // starting at 7, it is 690 - 14 = 676 wide. Below it 5 pixels stay free.
  POINT topLeft{view.left, view.top};
  ::ScreenToClient(dialog.Hwnd(), &topLeft);
  EXPECT_EQ(view.right - view.left, client.right - 2 * topLeft.x);
  EXPECT_EQ(view.bottom - view.top, client.bottom - topLeft.y - 5);
}

TEST(HelpWindow, HelpPageResourceHasItsSections) {
  HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_HELP_PAGE), MAKEINTRESOURCEA(23));
  ASSERT_TRUE(found);
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  // Resource data has no terminating zero, so the length has to come from SizeofResource.
  std::string page(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(nullptr, found));
  for (const char* anchor : {"Bildschirmschoner", "Desktopuhr", "Ticker", "Versionshistory"})
    EXPECT_NE(page.find(std::string("name=\"") + anchor + "\""), std::string::npos) << anchor;
}

}  // namespace


// Wine here has no HTML engine, so the browser control is missing: the help page opens in the
// system's browser instead, from a copy written for it.
TEST(HelpWindow, WithoutABrowserControlThePageOpensInTheSystemBrowser) {
  RecordedShell shell;
  app::HelpAnchor() = "#Ticker";
  {
    app::HelpDialog dialog("Glimmerfall Hilfe", shell);
    ASSERT_TRUE(dialog.Create(IDD_HELP, nullptr));
    // The rest of the test holds only without a browser control, so it stops here if there is one.
    ASSERT_FALSE(dialog.BrowserAvailable());
    const std::vector<std::string> opened = shell.Targets();
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = dialog.FallbackPage();
    EXPECT_EQ(opened[0], page);
    EXPECT_EQ(page.substr(page.size() - 5), ".html");
    const std::string text = FileText(page);
    for (const char* anchor : {"Bildschirmschoner", "Desktopuhr", "Ticker", "Versionshistory"})
      EXPECT_NE(text.find(std::string("name=\"") + anchor + "\""), std::string::npos) << anchor;
    EXPECT_NE(text.find("url=#Ticker"), std::string::npos) << "the page jumps to its section";
    // The help window says where the help went.
    EXPECT_NE(dialog.ItemText(IDP_HELP_BROWSER).find("Browser"), std::string::npos);
    ::DeleteFileA(page.c_str());
  }
  app::HelpAnchor().clear();
}
