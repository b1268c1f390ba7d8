/*
 * Tests a logo box attached to a real static control, driven by window messages and by the
 * settings store. A drop message loads a picture and writes its path to the settings, a refresh
 * goes the other way, and an erase message paints the current picture into the given device
 * context. The fixture builds the control, scratch files and settings sandbox anew for each test.
 */
#include <gtest/gtest.h>

#include "framework/window_ref.h"
#include "imaging/imaging_fixtures.h"
#include "imaging/load_image.h"
#include "imaging/logo_box.h"
#include "support/drop.h"
#include "support/pictures.h"
#include "support/settings_sandbox.h"
#include "support/temp_files.h"
#include "system/settings_store.h"

namespace {

using imagingtest::Fixture;

using testsupport::MakeDrop;

class LogoBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.Reset(::CreateWindowExA(0, "STATIC", "Logo", WS_POPUP, 0, 0, 300, 120, nullptr, nullptr, nullptr, nullptr));
    // The 300 x 100 client area is the box that the painting test's coordinates are worked out
    // from.
    control_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, parent_.Hwnd(), nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(box_.Attach(control_));
  }

  // Declared before box_, so it is constructed first and destroyed last, and surrounds the whole
  // time the box holds the settings.
  testsupport::SettingsSandbox sandbox_;
  testsupport::TempFiles files_;
  fw::OwnedWindow parent_;
  HWND control_ = nullptr;
  imaging::LogoBox box_{sys::Settings()};
};

TEST_F(LogoBoxTest, DropUsesTheFirstFileAndStoresIt) {
  const std::string first = files_.Write("glimmerfall_logo_first.bmp", testsupport::BmpRow({1, 2, 3, 4, 5, 6}));
  ::SendMessageA(control_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({first, Fixture("grey_alpha.png"),
                                                                             Fixture("photo_named.png")})),
                 0);
  EXPECT_EQ(box_.Path(), first);
  // Six bytes make two 24-bit pixels. The PNG dropped second is one pixel wide, so the width shows
  // which file was loaded.
  EXPECT_EQ(box_.Image().Width(), 2);
  EXPECT_EQ(sys::Settings().GetString("Start", "Logo", ""), first);
}

TEST_F(LogoBoxTest, DropOfANonPictureChangesNothing) {
  // The second file is a loadable picture, so this also proves that a bad first file does not make
  // the box try the next one.
  const std::string text = files_.Write("glimmerfall_logo.txt", "no picture");
  ::SendMessageA(control_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({text, Fixture("grey_alpha.png")})), 0);
  EXPECT_EQ(box_.Path(), "");
  EXPECT_TRUE(box_.Image().IsEmpty());
  // The default differs from an empty string, so this tells a value that was never stored from one
  // stored empty.
  EXPECT_EQ(sys::Settings().GetString("Start", "Logo", "<none>"), "<none>");
}

TEST_F(LogoBoxTest, RefreshChoosesThePathFromTheSettings) {
  const std::string logo = Fixture("grey_alpha.png");
  const std::string downloaded = files_.Write("glimmerfall_logo_dl.bmp", testsupport::BmpRow({1, 2, 3, 4, 5, 6}));
  const std::string six = "C:\\a.b";  // exactly 6 characters
  // The file exists and is a valid picture three pixels wide, so only the length of its path can
  // be the reason it is passed over. Were it shown, the width would be 3 instead of 1.
  files_.WriteAt(six, testsupport::BmpRow({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_TRUE(imaging::FileExists(six));

  // The downloaded picture wins only if the switch is "1", its path is longer than 6 characters
  // and the file exists; otherwise the own logo is used. The last row shows that a path can be
  // reported although no picture is loaded.
  const struct {
    const char* name;
    std::string logo;
    const char* useDownload;
    std::string downloadPath;
    std::string shownPath;
    int shownWidth;  // 0: no picture
  } cases[] = {
      {"own logo", logo, "0", downloaded, logo, 1},
      {"downloaded logo", logo, "1", downloaded, downloaded, 2},
      {"download path of 6 characters", logo, "1", six, logo, 1},
      {"missing download", logo, "1", "C:\\nowhere\\logo.png", logo, 1},
      {"no logo", "", "0", "", "", 0},
      {"short logo", "C:\\x", "0", "", "C:\\x", 0},
  };
  for (const auto& c : cases) {
    box_.RefreshFromSettings();  // from the previous row's state
    sys::Settings().PutString("Start", "Logo", c.logo);
    sys::Settings().PutString("Download", "Programmlogo", c.useDownload);
    sys::Settings().PutString("DownloadPath", "Programmlogo", c.downloadPath);
    box_.RefreshFromSettings();
    EXPECT_EQ(box_.Path(), c.shownPath) << c.name;
    EXPECT_EQ(box_.Image().IsEmpty() ? 0 : box_.Image().Width(), c.shownWidth) << c.name;
  }
}

TEST_F(LogoBoxTest, PaintsThePictureContained) {
  // A 2 x 1 picture in a 300 x 100 box keeps its size, centred at (149, 49).
  const std::string path = files_.Write("glimmerfall_logo_paint.bmp", testsupport::BmpRow({255, 0, 0, 0, 0, 255}));
  sys::Settings().PutString("Start", "Logo", path);
  box_.RefreshFromSettings();
  ASSERT_FALSE(box_.Image().IsEmpty());

  void* bits = nullptr;
  fw::Bitmap canvas(fw::CreateDib32(300, 100, &bits));
  fw::MemoryDC dc(nullptr);
  fw::SelectGuard select(dc.Get(), canvas.Get());
  ::SetBkColor(dc.Get(), RGB(0, 255, 0));
  ::SendMessageA(control_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
  ::GdiFlush();
  auto pixel = [&](int x, int y) { return static_cast<const std::uint32_t*>(bits)[y * 300 + x] & 0xFFFFFFu; };
  // The margin takes the background colour set on the device context, which is why green was
  // chosen: the picture has none.
  EXPECT_EQ(pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(pixel(149, 49), 0xFF0000u);
  EXPECT_EQ(pixel(150, 49), 0x0000FFu);
  // Green right after the second picture pixel proves that the picture was not stretched to fill
  // the box.
  EXPECT_EQ(pixel(151, 49), 0x00FF00u);
}

}  // namespace
