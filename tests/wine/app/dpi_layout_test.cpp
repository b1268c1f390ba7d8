// The program at 96, 120, 144 and 192 dpi: every dialog's texts fit their controls and no
// controls overlap, the clock's default size and the ticker bar's default height follow the
// DPI while stored sizes stay in pixels. Wine takes a process's DPI from "LogPixels" when the
// process starts, so each DPI runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "support/child_process.h"
#include "support/settings_sandbox.h"
#include "support/temp_files.h"

namespace {

// Sets the DPI new processes get and puts the old value back, so that later tests keep theirs.
class LogPixelsGuard {
 public:
  explicit LogPixelsGuard(DWORD dpi) {
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) !=
        ERROR_SUCCESS)
      return;
    DWORD size = sizeof old_, type = 0;
    had_ = ::RegQueryValueExA(key_, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
    set_ = ::RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
           ERROR_SUCCESS;
  }
  ~LogPixelsGuard() {
    if (!key_) return;
    if (had_)
      ::RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
    else
      ::RegDeleteValueA(key_, "LogPixels");
    ::RegCloseKey(key_);
  }
  LogPixelsGuard(const LogPixelsGuard&) = delete;
  LogPixelsGuard& operator=(const LogPixelsGuard&) = delete;
  bool Set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool had_ = false;
  bool set_ = false;
};

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The numbers after `label` on its line of the report (none when the line is missing).
std::vector<long> Values(const std::string& report, const std::string& label) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first != label) continue;
    std::vector<long> values;
    long v = 0;
    while (words >> v) values.push_back(v);
    return values;
  }
  return {};
}

std::string Misfits(const std::string& report) {
  std::istringstream lines(report);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.rfind("misfit ", 0) == 0) found += line + "\n";
  return found;
}

// Where the screenshots go: build/test-results/dpi-N beside the Windows build.
std::string ShotFolder(int dpi) {
  const char* build = std::getenv("GLIMMERFALL_BUILD_DIR");
  if (!build) return "";
  std::string folder = std::string(build) + "\\..\\test-results";
  ::CreateDirectoryA(folder.c_str(), nullptr);
  folder += "\\dpi-" + std::to_string(dpi);
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

struct DpiCase {
  int dpi;
  long clockSide;  // without a stored size
  long barHeight;  // without a stored "CY"
  long buttonWidth;
};

TEST(DpiLayout, DialogsFitAndDefaultSizesFollowTheDpi) {
  const char* build = std::getenv("GLIMMERFALL_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const std::string program = std::string(build) + "\\dpi_layout_check.exe";
  const DpiCase cases[] = {
      {96, 192, 22, 23},
      {120, 240, 28, 29},
      {144, 288, 34, 35},
      {192, 384, 44, 47},
  };
  for (const DpiCase& c : cases) {
    SCOPED_TRACE("dpi " + std::to_string(c.dpi));
    testsupport::SettingsSandbox sandbox;
    testsupport::TempFiles files;
    const std::string reportPath = files.Write("glimmerfall_dpi_layout.txt", "");
    std::string report;
    {
      LogPixelsGuard dpi(static_cast<DWORD>(c.dpi));
      ASSERT_TRUE(dpi.Set());
      testsupport::ChildProcess child(program, "\"" + reportPath + "\" \"" + ShotFolder(c.dpi) + "\"");
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForExit(60000));
      EXPECT_EQ(child.ExitCode(), 0);
      report = ReadAll(reportPath);
    }
    ASSERT_NE(report.find("\nend"), std::string::npos) << report;
    EXPECT_EQ(Values(report, "dpi"), std::vector<long>{c.dpi});
    // The manifest's per-monitor awareness, where this Wine can tell (2: per monitor).
    const std::vector<long> aware = Values(report, "aware");
    ASSERT_EQ(aware.size(), 1u);
    if (aware[0] != -1) {
      EXPECT_EQ(aware[0], 2);
    }
    EXPECT_EQ(Values(report, "processAware"), std::vector<long>{1});

    EXPECT_EQ(Values(report, "clock"), (std::vector<long>{c.clockSide, c.clockSide}));
    EXPECT_EQ(Values(report, "storedClock"), (std::vector<long>{150, 150}));
    EXPECT_EQ(Values(report, "bar"), std::vector<long>{c.barHeight});
    EXPECT_EQ(Values(report, "storedBar"), std::vector<long>{30});
    // The bar's icon buttons hold their icons whole.
    const std::vector<long> buttons = Values(report, "buttons");
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], c.buttonWidth);
    EXPECT_GE(buttons[1], buttons[2]) << "button " << buttons[0] << " x " << buttons[1] << ", icon " << buttons[2];

    EXPECT_EQ(Misfits(report), "");
  }
}

}  // namespace
