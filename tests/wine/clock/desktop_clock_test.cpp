// The desktop clock window on a real desktop: placement, size, drops, click-through, skins and
// the end of the program.
#include "clock/desktop_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clock/clock_test_support.h"
#include "clock/core/clock_placement.h"
#include "framework/handles.h"
#include "imaging/bitmap_tools.h"
#include "support/drop.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using clocktest::Fixture;
using testsupport::SettingsSandbox;

// Creates desktop clock windows without the settings page and checks where they lie, how they
// answer drops and clicks, which pictures they load and what they store. Most tests put values
// into the sandbox, open a clock that reads them, act on it, and then compare the window, the
// overlay on top of it and the stored values. ComposedFrame goes further and draws frames for
// chosen times into a bitmap whose alpha values it reads. The memory test leaves the work to a
// separate process and reads its report.
const char* const kSection = "Desktopuhr";

// The primary monitor's area without the taskbar, in screen coordinates, so it can be compared
// directly with window rectangles. If the call failed, the rectangle would stay all zero.
RECT WorkArea() {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Empties the queue, WM_QUIT included, so that a posted quit cannot leak into later tests.
void DrainQueue() {
  MSG msg;
  // PeekMessage hands out WM_QUIT like any other message, so it can be dropped here without ending
  // anything. The loop also takes messages that are posted while others are being processed.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) fw::ProcessMessage(msg);
}

class ClockWindow : public ::testing::Test {
 protected:
  // The section is set first because the stored placement and pictures are read from it when the
  // window is created.
  void Open() {
    clock.SetSection(kSection);
    ASSERT_TRUE(clock.CreateClockWindow(nullptr));
  }
  // Declared before the clock and so destroyed after it: the clock stores its placement when it
  // goes, and that has to land in the sandbox.
  SettingsSandbox sandbox;
  clk::DesktopClock clock{sys::Settings()};
};

TEST_F(ClockWindow, WithoutStoredPlacementAt192InTheWorkAreasBottomRight) {
  Open();
  const RECT work = WorkArea();
  const RECT r = clock.WindowRect();
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  EXPECT_EQ(r.right - r.left, 192);
  // Right and bottom equal to the work area's edges fix the corner; width and height then fix the
  // rest of the rectangle.
  EXPECT_EQ(r.bottom - r.top, 192);
  ASSERT_TRUE(clock.Layered());
  // The drawn parts lie exactly over the clock.
  const RECT overlay = clock.Face().WindowRect();
  EXPECT_TRUE(::EqualRect(&overlay, &r));
  EXPECT_TRUE(clock.ExStyle() & WS_EX_TOOLWINDOW);
}

TEST_F(ClockWindow, StoredSizesAndCentres) {
  // x and y are the centre of the clock, not its corner. For the first row the width is raised to
  // 64, so left is 400 - 32 = 368 and top 300 - 32 = 268; for the second, left is 400 - 100 = 300
  // and top 300 - 100 = 200.
  struct Row {
    const char* name;
    int x, y, cx, cy;
    int expectLeft, expectTop, expectWidth;  // expectLeft -1: the bottom right corner
  } rows[] = {
      {"a width of 50 becomes 64", 400, 300, 50, 50, 368, 268, 64},
      {"stored centre", 400, 300, 200, 200, 300, 200, 200},
      {"a centre outside the work area goes to the corner", 5000, 300, 100, 100, -1, -1, 100},
  };
  const RECT work = WorkArea();
  for (const Row& row : rows) {
    // A clock saves its placement on destruction, so every row writes all four values again and
    // does not depend on the row before.
    sys::Settings().PutInt(kSection, "x", row.x);
    sys::Settings().PutInt(kSection, "y", row.y);
    sys::Settings().PutInt(kSection, "cx", row.cx);
    sys::Settings().PutInt(kSection, "cy", row.cy);
    // A clock of its own for each row, since the stored placement is applied when the window is
    // created. The fixture's clock is not opened in this test.
    clk::DesktopClock c{sys::Settings()};
    c.SetSection(kSection);
    ASSERT_TRUE(c.CreateClockWindow(nullptr));
    const RECT r = c.WindowRect();
    EXPECT_EQ(r.right - r.left, row.expectWidth) << row.name;
    EXPECT_EQ(r.bottom - r.top, row.expectWidth) << row.name;
    if (row.expectLeft == -1) {
      EXPECT_EQ(r.right, work.right) << row.name;
      EXPECT_EQ(r.bottom, work.bottom) << row.name;
    } else {
      EXPECT_EQ(r.left, row.expectLeft) << row.name;
      EXPECT_EQ(r.top, row.expectTop) << row.name;
    }
  }
}

TEST_F(ClockWindow, SetSizeKeepsTheCentreAndStoresIt) {
  sys::Settings().PutInt(kSection, "x", 500);
  sys::Settings().PutInt(kSection, "y", 500);
  Open();
  // An odd size shows the rounding: half of 101 is 50 in whole numbers, so the window runs from
  // 450 to 550 and is 100 wide, while the stored size remains 101. The centre stays exactly at
  // 500.
  clock.SetSize(101, 101);
  const RECT r = clock.WindowRect();
  EXPECT_EQ(r.left, 450);
  EXPECT_EQ(r.top, 450);
  EXPECT_EQ(r.right, 550);
  EXPECT_EQ(r.bottom, 550);
  const RECT overlay = clock.Face().WindowRect();
  EXPECT_TRUE(::EqualRect(&overlay, &r));
  EXPECT_EQ(sys::Settings().GetInt(kSection, "cx", 0, -1, -1), 101);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "cy", 0, -1, -1), 101);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "x", 0, -1, -1), 500);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "y", 0, -1, -1), 500);
}

// The shorter side of the largest monitor: the largest clock that fits on a screen.
int LargestScreenSide() {
  int largest = 0;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM data) -> BOOL {
        // The callback has no captures, so the address of the running maximum travels through the
        // LPARAM.
        int* best = reinterpret_cast<int*>(data);
        const int side = std::min(r->right - r->left, r->bottom - r->top);
        if (side > *best) *best = side;
        // TRUE asks for the next monitor; FALSE would stop after the first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&largest));
  return largest;
}

TEST_F(ClockWindow, HugeStoredSizeIsCutToTheLargestScreen) {
  sys::Settings().PutInt(kSection, "cx", 99999);
  sys::Settings().PutInt(kSection, "cy", 99999);
  // The overlay's size is stored separately, with width and height packed into one number. 30000 +
  // 30000 * 65536 is 1966110000, which still fits a signed 32-bit value. Both stored sizes are far
  // too large, so clock and overlay must each be cut down and still match.
  sys::Settings().PutInt("UHR", "CX", clk::PackPair(30000, 30000));
  Open();
  const int side = LargestScreenSide();
  ASSERT_GT(side, 0);
  const RECT r = clock.WindowRect();
  EXPECT_EQ(r.right - r.left, side);
  EXPECT_EQ(r.bottom - r.top, side);
  EXPECT_EQ(clock.Width(), side);
  const RECT overlay = clock.Face().WindowRect();
  EXPECT_TRUE(::EqualRect(&overlay, &r));
}

TEST_F(ClockWindow, GrowingAtTheBottomRightStaysInsideTheWorkArea) {
  Open();  // no stored placement: at the bottom right corner
  // Growing from 192 to 400 about the same centre would put the right edge at the old edge - 96 +
  // 200, which is 104 pixels outside the work area. The clock has to be moved back in, so here the
  // centre does change.
  clock.SetSize(400, 400);
  const RECT work = WorkArea();
  const RECT r = clock.WindowRect();
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  const RECT overlay = clock.Face().WindowRect();
  EXPECT_TRUE(::EqualRect(&overlay, &r));
  // The stored centre is where the clock now is.
  EXPECT_EQ(sys::Settings().GetInt(kSection, "x", 0, -1, -1), (r.left + r.right) / 2);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "y", 0, -1, -1), (r.top + r.bottom) / 2);
}

// A huge picture (16384 x 16384, 32 KB on disk) and 100 MB of zeros dropped on a clock of a
// fresh process as its background: both refused at once, and the memory stays low.
TEST(ClockDrop, OversizedFilesAreRefusedWithoutTakingMemory) {
  const char* folder = std::getenv("GLIMMERFALL_BUILD_DIR");
  ASSERT_NE(folder, nullptr);
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string zeros = std::string(temp) + "glimmerfall_zeros.png";
  const std::string report = std::string(temp) + "glimmerfall_drop_memory.txt";
  {
    // The file is opened without sharing. The block closes the handle before the child process
    // starts, which otherwise could not open the file.
    fw::Handle file(::CreateFileA(zeros.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    LARGE_INTEGER size{};
    // 100 * 1048576 is 104857600 bytes. The size is set by moving the end of the file, so no
    // buffer of that length is needed here.
    size.QuadPart = 100LL << 20;
    ASSERT_TRUE(::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(file.Get()));
  }
  std::string huge = std::string(GLIMMERFALL_FIXTURES) + "/imaging/transparent_16384.png";
  for (char& c : huge)
    if (c == '/') c = '\\';
  // The paths are quoted because the build and temporary folders may contain spaces. The report
  // comes first, then the two pictures to drop.
  std::string command = std::string("\"") + folder + "\\clock_drop_memory.exe\" \"" + report + "\" \"" + zeros +
                        "\" \"" + huge + "\"";
  // The first field of STARTUPINFOA is its own size, which CreateProcess expects; the rest is
  // zero.
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // CreateProcess hands over two open handles. The guards close both, also when an ASSERT below
  // leaves the test early.
  fw::Handle processHandle(process.hProcess), threadHandle(process.hThread);
  const DWORD waited = ::WaitForSingleObject(process.hProcess, 60000);
  // A child that hangs is ended before the ASSERT returns, so that it does not outlive the test.
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  // Starts at a value other than 0, so a failed query cannot pass for success.
  DWORD code = 99;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::DeleteFileA(zeros.c_str());
  EXPECT_EQ(code, 0u) << "a file was taken as the clock's background";

  std::FILE* f = std::fopen(report.c_str(), "r");
  ASSERT_TRUE(f);
  char line[1024];
  int lines = 0;
  while (std::fgets(line, sizeof line, f)) {
    char name[MAX_PATH] = {};
    int taken = -1;
    unsigned long ms = 0;
    unsigned long long before = 0, after = 0;
    // The fields are separated by tabs, so a path with spaces stays whole. The limit of 259
    // characters leaves room for the final zero in a buffer of MAX_PATH, which is 260.
    ASSERT_EQ(std::sscanf(line, "%259[^\t]\t%d\t%lu\t%llu\t%llu", name, &taken, &ms, &before, &after), 5) << line;
    ++lines;
    std::printf("dropped %s: taken %d, %lu ms, peak working set %llu KB -> %llu KB\n", name, taken, ms, before, after);
    EXPECT_EQ(taken, 0) << name;
    // The figures are in KB, so the limit is 64 MB. Reading in the 100 MB file would exceed it,
    // and 16384 * 16384 pixels at 4 bytes would take 1 GB.
    EXPECT_LT(after - before, 64ull * 1024) << name << ": the peak working set grew by " << (after - before) << " KB";
  }
  std::fclose(f);
  ::DeleteFileA(report.c_str());
  // An empty or shortened report would otherwise pass, as the checks in the loop would not run for
  // the lines left out.
  EXPECT_EQ(lines, 2);
}

TEST_F(ClockWindow, DestructionSavesPlacementAndTransparencies) {
  sys::Settings().PutInt(kSection, "x", 600);
  sys::Settings().PutInt(kSection, "y", 400);
  {
    // The inner block destroys this clock before the checks, since the values are stored on
    // destruction.
    clk::DesktopClock c{sys::Settings()};
    c.SetSection(kSection);
    ASSERT_TRUE(c.CreateClockWindow(nullptr));
    c.SetTrZb(130);
    ::SetWindowPos(c.Hwnd(), nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The window was moved to 100, 120 and is 192 wide, so its centre is 100 + 96 = 196 and 120 + 96
  // = 216. These replace the 600 and 400 stored at the start.
  EXPECT_EQ(sys::Settings().GetInt(kSection, "x", 0, -1, -1), 196);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "y", 0, -1, -1), 216);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "cx", 0, -1, -1), 192);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "TR_ZB", 0, -1, -1), 130);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "TR_BG", 0, -1, -1), 255);
  // The overlay lay over the clock: its centre and size, packed.
  EXPECT_EQ(sys::Settings().GetInt("UHR", "Pos", 0, -1, -1), 196 + 216 * 65536);
  EXPECT_EQ(sys::Settings().GetInt("UHR", "CX", 0, -1, -1), 192 + 192 * 65536);
}

TEST_F(ClockWindow, MovingTheClockCarriesTheOverlay) {
  Open();
  ::SetWindowPos(clock.Hwnd(), nullptr, 210, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Read straight after the move with no messages pumped, so the overlay must follow within the
  // SetWindowPos call itself.
  const RECT overlay = clock.Face().WindowRect();
  EXPECT_EQ(overlay.left, 210);
  EXPECT_EQ(overlay.top, 230);
}

TEST_F(ClockWindow, FileDroppedOnTheClockAsksForTheRole) {
  Open();
  bool asked = false;
  // The sent WM_DROPFILES does not return until the question is closed, so the pilot has to be in
  // place first. Its timer fires inside the dialog's own message loop.
  clocktest::Autopilot pilot([&] {
    HWND question = clocktest::FindThreadWindow("#32770", "Frage");
    if (!question) return false;
    asked = true;
    HWND list = ::GetDlgItem(question, 1001);
    // The list holds one entry for each role, in role order; that is why the role number can be
    // set as the selection. EXPECT is used because ASSERT would need a lambda that returns
    // nothing.
    EXPECT_EQ(::SendMessageA(list, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
    ::SendMessageA(list, CB_SETCURSEL, clk::kMinuteHand, 0);
    ::PostMessageA(question, WM_COMMAND, IDOK, 0);
    return true;
  });
  const std::string path = Fixture("minute.png");
  ::SendMessageA(clock.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop(path)), 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(sys::Settings().GetString(kSection, "Minutenzeiger", ""), path);
  EXPECT_EQ(sys::Settings().GetInt(kSection, "Minutenzeiger_use", 0, -1, -1), 1);
  EXPECT_FALSE(clock.RoleImage(clk::kMinuteHand).IsEmpty());
}

TEST_F(ClockWindow, DropsWithAKnownRole) {
  struct Row {
    const char* fixture;
    bool taken;
  } rows[] = {{"orange.bmp", true}, {"notes.txt", false}, {"hour.png", true}};
  Open();
  HWND notified = nullptr;
  for (const Row& row : rows) {
    // Both values are removed before each drop. Otherwise the path taken from the first row would
    // still be there when the text file of the second is refused.
    sys::Settings().DeleteValue(kSection, "Sekundenzeiger");
    sys::Settings().DeleteValue(kSection, "Sekundenzeiger_use");
    bool asked = false;
    clocktest::Autopilot pilot([&] {
      HWND question = clocktest::FindThreadWindow("#32770", "Frage");
      if (!question) return false;
      asked = true;
      ::PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
      return true;
    });
    // With a role set in advance, the drop goes straight to the second hand and the question must
    // not appear. The pilot is there to cancel it if it does.
    clock.SetDropRole(clk::kSecondHand);
    const std::string path = Fixture(row.fixture);
    ::SendMessageA(clock.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop(path)), 0);
    EXPECT_FALSE(asked) << row.fixture;
    // A refused file must leave no trace: neither its path nor the flag may be stored.
    EXPECT_EQ(sys::Settings().GetString(kSection, "Sekundenzeiger", ""), row.taken ? path : "") << row.fixture;
    EXPECT_EQ(sys::Settings().GetInt(kSection, "Sekundenzeiger_use", 0, -1, -1), row.taken ? 1 : 0) << row.fixture;
  }
  (void)notified;
}

TEST_F(ClockWindow, FixedClockLetsClicksThrough) {
  Open();
  // WindowFromPoint skips hidden windows, so the clock has to be visible for the hit test to mean
  // anything.
  clock.ShowClock(true, true);
  const RECT r = clock.WindowRect();
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  clock.SetFixed(true);
  EXPECT_TRUE(clock.ExStyle() & WS_EX_TRANSPARENT);
  // The overlay covers the clock exactly, so clicks reach what lies below only if both windows let
  // them through.
  EXPECT_TRUE(clock.Face().ExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "fix", 0, -1, -1), 1);
  HWND hit = ::WindowFromPoint(centre);
  EXPECT_NE(hit, clock.Hwnd());
  EXPECT_NE(hit, clock.Face().Hwnd());
  clock.SetFixed(false);
  EXPECT_FALSE(clock.ExStyle() & WS_EX_TRANSPARENT);
  // The default is 1 here and 0 above, so a missing value fails both times.
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "fix", 1, -1, -1), 0);
}

TEST_F(ClockWindow, DrawnHandsStandInForMissingPictures) {
  sys::Settings().PutString(kSection, "Uhrzeiger", Fixture("nichts-da.png"));
  sys::Settings().PutInt(kSection, "Uhrzeiger_use", 1);
  sys::Settings().PutString(kSection, "Minutenzeiger", Fixture("minute.png"));
  sys::Settings().PutInt(kSection, "Minutenzeiger_use", 1);
  sys::Settings().PutString(kSection, "Ziffernblatt", Fixture("dial.png"));
  // The dial's file exists but its flag is 0. That is the second way to keep a drawn part, beside
  // the hour hand's missing file.
  sys::Settings().PutInt(kSection, "Ziffernblatt_use", 0);
  Open();
  EXPECT_TRUE(clock.RoleImage(clk::kHourHand).IsEmpty());
  EXPECT_TRUE(clock.Face().Shown().hour);     // missing file: the drawn hour hand
  EXPECT_FALSE(clock.Face().Shown().minute);  // loaded picture: no drawn minute hand
  EXPECT_TRUE(clock.Face().Shown().second);
  EXPECT_TRUE(clock.Face().ShowsTicks());     // dial not in use
}

TEST_F(ClockWindow, DownloadedPictureWinsOverTheStoredChoice) {
  // Three values compete: the download flag and its path on one side, the role's own "_use" of 0
  // on the other. The download has to win for both the path and the use.
  sys::Settings().PutInt("Download", "Desktopuhr Sekundenzeiger", 1);
  sys::Settings().PutString("DownloadPath", "Sekundenzeiger", Fixture("second.png"));
  sys::Settings().PutInt(kSection, "Sekundenzeiger_use", 0);
  Open();
  EXPECT_EQ(clock.EffectivePath(clk::kSecondHand), Fixture("second.png"));
  EXPECT_EQ(clock.EffectiveUse(clk::kSecondHand), 1);
  EXPECT_FALSE(clock.RoleImage(clk::kSecondHand).IsEmpty());
  EXPECT_FALSE(clock.Face().Shown().second);
  sys::Settings().DeleteValue("Download", "Desktopuhr Sekundenzeiger");
  sys::Settings().DeleteValue("DownloadPath", "Sekundenzeiger");
}

TEST_F(ClockWindow, ReloadIfChangedLoadsOnlyWhenTheSkinChanged) {
  clocktest::TempPicture picture("hour.png", "glimmerfall_clock_hour.png");
  sys::Settings().PutString(kSection, "Uhrzeiger", picture.Path());
  sys::Settings().PutInt(kSection, "Uhrzeiger_use", 1);
  Open();
  ASSERT_EQ(clock.RoleImage(clk::kHourHand).Width(), 256);
  // The copy now holds another picture under the same path, so the settings alone cannot reveal
  // the change. The widths, 256 and 400, tell which file was loaded.
  ASSERT_TRUE(picture.ReplaceWith("wide.png"));  // same name, other picture
  clock.ReloadIfChanged();
  EXPECT_EQ(clock.RoleImage(clk::kHourHand).Width(), 256);  // nothing changed in the settings
  // The changed flag belongs to another role, yet the hour hand is read again as well: a single
  // difference in the settings reloads the skin as a whole.
  sys::Settings().PutInt(kSection, "Sekundenzeiger_use", 1);
  clock.ReloadIfChanged();
  EXPECT_EQ(clock.RoleImage(clk::kHourHand).Width(), 400);
}

TEST_F(ClockWindow, WideBackgroundBecomesItsMiddleSquareInTheMasksShape) {
  sys::Settings().PutString(kSection, "Hintergrund", Fixture("wide.png"));
  sys::Settings().PutInt(kSection, "Hintergrund_use", 1);
  Open();
  const imaging::DibImage& background = clock.RoleImage(clk::kBackground);
  ASSERT_EQ(background.Width(), 400);
  ASSERT_EQ(background.Height(), 400);
  const std::vector<std::uint8_t> pixels = background.ReadPixels();
  ASSERT_EQ(pixels.size(), 400u * 400 * 4);
  // Four bytes per pixel in the order blue, green, red, alpha. The pixel at 40, 200 starts at (200
  // * 400 + 40) * 4 = 320160.
  auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * 400 + x) * 4]; };
  // Only the green middle band of the picture is left, scaled up; the corners are cut away.
  for (const POINT p : {POINT{200, 200}, POINT{40, 200}, POINT{360, 200}, POINT{200, 30}}) {
    const std::uint8_t* px = at(p.x, p.y);
    EXPECT_GT(px[1], 150) << p.x << "," << p.y;
    EXPECT_LT(px[2], 60) << p.x << "," << p.y;
    EXPECT_LT(px[0], 90) << p.x << "," << p.y;
    EXPECT_GE(px[3], 250) << p.x << "," << p.y;
  }
  // Opposite corners, two pixels in from the edges, must be fully transparent, while the points
  // above lie well inside the mask.
  EXPECT_EQ(at(2, 2)[3], 0);
  EXPECT_EQ(at(397, 397)[3], 0);
}

// The composed frame of a 256 x 256 clock, drawn by the test into a bitmap of its own.
class ComposedFrame : public ClockWindow {
 protected:
  void OpenAt256() {
    sys::Settings().PutInt(kSection, "cx", 256);
    sys::Settings().PutInt(kSection, "cy", 256);
    Open();
    // The bitmap owns the memory that bits points to, so the pointer is good for as long as the
    // buffer is held.
    buffer.Reset(fw::CreateDib32(256, 256, &bits));
    ASSERT_TRUE(buffer);
  }
  void Render(int hour, int minute, int second) {
    fw::SelectGuard select(dc.Get(), buffer.Get());
    // Clears the previous frame, so that AlphaAt sees just what this call draws.
    imaging::FillSolid(dc.Get(), RECT{0, 0, 256, 256}, 0);
    // The time is passed in, which makes the angles independent of when the test runs.
    clock.RenderFrameAt(dc.Get(), hour, minute, second);
    ::GdiFlush();
  }
  // For 128, 60 the offset is (60 * 256 + 128) * 4 + 3 = 61955. A hand pointing up is looked for
  // at the small y, so row 0 is the top row.
  int AlphaAt(int x, int y) const { return static_cast<const std::uint8_t*>(bits)[(y * 256 + x) * 4 + 3]; }

  fw::MemoryDC dc{nullptr};
  fw::Bitmap buffer;
  void* bits = nullptr;
};

TEST_F(ComposedFrame, HandPicturesTurnToTheTime) {
  for (int role : {clk::kHourHand, clk::kMinuteHand, clk::kSecondHand}) {
    // Indexed by role number. The first two roles are not in the loop, so their entries stay
    // empty.
    const char* files[] = {"", "", "hour.png", "minute.png", "second.png"};
    sys::Settings().PutString(kSection, clk::RoleName(role), Fixture(files[role]));
    sys::Settings().PutInt(kSection, std::string(clk::RoleName(role)) + "_use", 1);
  }
  OpenAt256();
  Render(10, 31, 0);
  // The hour hand turns 30 degrees an hour and half a degree a minute: 10 * 30 + 31 / 2 is 315.5,
  // cut to 315. The minute hand turns 6 degrees a minute, so 31 gives 186.
  EXPECT_EQ(clock.RoleImage(clk::kHourHand).Angle(), 315);
  EXPECT_EQ(clock.RoleImage(clk::kMinuteHand).Angle(), 186);
  Render(10, 30, 45);
  // 45 seconds at 6 degrees each are 270, a hand that points left.
  EXPECT_EQ(clock.RoleImage(clk::kSecondHand).Angle(), 270);
  EXPECT_GT(AlphaAt(40, 128), 200);   // the second hand points to 9 o'clock
  // The mirror image of the point above: 40 and 216 both lie 88 pixels from the centre at 128.
  EXPECT_EQ(AlphaAt(216, 128), 0);
}

TEST_F(ComposedFrame, HandTransparencyIsClamped) {
  sys::Settings().PutString(kSection, "Minutenzeiger", Fixture("minute.png"));
  sys::Settings().PutInt(kSection, "Minutenzeiger_use", 1);
  OpenAt256();
  struct Row {
    // 300 is held at 255 and 128 passes unchanged. 20 comes out as 15, less than it went in, so
    // the low end is more than a plain lower bound of 15.
    int trZb, alpha;
  } rows[] = {{20, 15}, {300, 255}, {128, 128}};
  // The layers are composed again only for an hour and minute other than the last drawn; opening
  // drew the time of now, so the rows take the hours after it (at 1:00 an hour of 1 was no change).
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  int hour = now.wHour;
  for (const Row& row : rows) {
    clock.SetTrZb(row.trZb);
    // The remainder turns 23 + 1 into 0. Three steps from the present hour give three different
    // hours, each unlike the one drawn before it.
    hour = (hour + 1) % 24;
    Render(hour, 0, 0);  // a new hour recomposes the layers; the minute hand points up
    EXPECT_NEAR(AlphaAt(128, 60), row.alpha, 1) << "TR_ZB " << row.trZb;
  }
}

TEST_F(ClockWindow, AltF4OnTheClockEndsTheProgramWithOne) {
  Open();
  // Clears what opening left in the queue, so a quit found afterwards comes from the key press
  // below. Bit 29 of that message's lParam, 0x20000000, says that Alt is held down.
  DrainQueue();
  ::PostMessageA(clock.Hwnd(), WM_SYSKEYDOWN, VK_F4, 0x20000000);
  // WaitForQuit dispatches the posted key itself and removes the WM_QUIT it finds. On a timeout it
  // returns -1000, which cannot be mistaken for the expected 1.
  EXPECT_EQ(clocktest::WaitForQuit(3000), 1);
}

}  // namespace
