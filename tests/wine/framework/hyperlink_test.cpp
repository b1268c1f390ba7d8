// Link labels open only web addresses: whatever reaches the shell is recorded by the link's
// shell instead of being started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/hyperlink.h"
#include "support/recording_shell.h"

namespace {

// Puts each address through a simulated click, a direct Navigate call and the Linked state, which
// all have to agree. Local paths, shares and script addresses must be refused, while the scheme is
// accepted in either case and the target is passed on unchanged.
TEST(HyperLink, ClickOpensOnlyWebAddresses) {
  struct Case {
    const char* target;
    bool opens;
  } cases[] = {
      {"file:///C:/nichtda/x.exe", false},
      {"C:\\x.exe", false},
      {"\\\\host\\share", false},
      {"javascript:alert(1)", false},
      {"https://anna.example.net/", true},
      {"HTTP://anna.example.net/bilder", true},
  };
  HWND owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
  HWND label = ::CreateWindowExA(0, "STATIC", "Link", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, owner, nullptr,
                                 nullptr, nullptr);
  testsupport::RecordingShell shell;
  fw::HyperLink link(shell);
  ASSERT_TRUE(link.Attach(label));
  for (const Case& c : cases) {
    // Cleared for each row, so an accepted click leaves exactly one call.
    shell.calls.clear();
    link.SetTarget(c.target);
    ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Copied before Navigate, whose own call would otherwise be counted with the click.
    const std::vector<std::string> opened = shell.Targets();
    if (c.opens) {
      ASSERT_EQ(opened.size(), 1u) << c.target;
      EXPECT_EQ(opened[0], c.target);
    } else {
      EXPECT_TRUE(opened.empty()) << c.target << " reached the shell";
    }
    EXPECT_EQ(link.Navigate(), c.opens) << c.target;
    EXPECT_EQ(link.Linked(), c.opens) << c.target << ": drawn as a link";
  }
  // The label is a child and is destroyed with its owner, so the link lets go of it first.
  link.Detach();
  ::DestroyWindow(owner);
}

}  // namespace
