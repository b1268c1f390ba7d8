#include <gtest/gtest.h>

#include "app/help_window.h"
#include "res/main_window_ids.h"
#include "support/pump.h"

namespace {

std::string ProgramPath() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(HelpWindow, NavigatesToTheHelpResourceAtTheAnchor) {
  struct Case {
    const char* anchor;
  } cases[] = {{"#Desktopuhr"}, {""}};
  for (const Case& c : cases) {
    app::HelpAnchor() = c.anchor;
    app::HelpDialog dialog("Glimmerfall Hilfe");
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
  app::HelpDialog dialog("Hilfe");
  ASSERT_TRUE(dialog.Create(IDD_HELP, nullptr));
  ::SetWindowPos(dialog.Hwnd(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  RECT client = dialog.ClientRect();
  RECT view{};
  ::GetWindowRect(dialog.Item(IDP_HELP_BROWSER), &view);
  POINT topLeft{view.left, view.top};
  ::ScreenToClient(dialog.Hwnd(), &topLeft);
  EXPECT_EQ(view.right - view.left, client.right - 2 * topLeft.x);
  EXPECT_EQ(view.bottom - view.top, client.bottom - topLeft.y - 5);
}

TEST(HelpWindow, HelpPageResourceHasItsSections) {
  HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_HELP_PAGE), MAKEINTRESOURCEA(23));
  ASSERT_TRUE(found);
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  std::string page(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(nullptr, found));
  for (const char* anchor : {"Bildschirmschoner", "Desktopuhr", "Ticker", "Versionshistory"})
    EXPECT_NE(page.find(std::string("name=\"") + anchor + "\""), std::string::npos) << anchor;
}

}  // namespace
