// The pictures and icons a fresh process picks at 96, 120, 144 and 192 dpi: Wine takes the DPI
// from "LogPixels" when a process starts, so each case runs the probe program in a child. And
// what the windows pick again when they come onto a monitor of another DPI.
#include <gtest/gtest.h>

#include "framework/win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/main_dialog.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "res/main_window_ids.h"
#include "res/ticker_ids.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/temp_files.h"

namespace {

// Sets HKCU\Control Panel\Desktop "LogPixels" for the processes started while it lives, and
// puts back what was there (or removes it).
class LogPixelsOverride {
 public:
  explicit LogPixelsOverride(DWORD dpi) {
    key_.Create(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_READ | KEY_WRITE);
    DWORD size = sizeof old_, type = 0;
    had_ = ::RegQueryValueExA(key_.Get(), kValue, nullptr, &type, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
    ::RegSetValueExA(key_.Get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~LogPixelsOverride() {
    if (had_)
      ::RegSetValueExA(key_.Get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
    else
      ::RegDeleteValueA(key_.Get(), kValue);
  }
  LogPixelsOverride(const LogPixelsOverride&) = delete;
  LogPixelsOverride& operator=(const LogPixelsOverride&) = delete;

 private:
  static constexpr const char* kValue = "LogPixels";
  fw::RegKey key_;
  DWORD old_ = 0;
  bool had_ = false;
};

using Sizes = std::map<std::string, std::pair<int, int>>;

// Runs the probe at `dpi` and reads its "name width height" lines.
Sizes ProbeAt(int dpi) {
  Sizes sizes;
  const char* folder = std::getenv("GLIMMERFALL_BUILD_DIR");
  if (!folder) return sizes;
  const std::string report = testsupport::TempFolder() + "glimmerfall_dpi_pictures.txt";
  ::DeleteFileA(report.c_str());
  {
    LogPixelsOverride override(static_cast<DWORD>(dpi));
    testsupport::ChildProcess probe(std::string(folder) + "\\dpi_pictures_probe.exe", "\"" + report + "\"");
    if (!probe.Started() || !probe.WaitForExit(30000) || probe.ExitCode() != 0) return sizes;
  }
  if (std::FILE* f = std::fopen(report.c_str(), "r")) {
    char name[64];
    int width = 0, height = 0;
    while (std::fscanf(f, "%63s %d %d", name, &width, &height) == 3) sizes[name] = {width, height};
    std::fclose(f);
  }
  ::DeleteFileA(report.c_str());
  return sizes;
}

class DpiPicturesTest : public ::testing::TestWithParam<int> {};

TEST_P(DpiPicturesTest, EveryPictureIsPickedForTheDpi) {
  const int dpi = GetParam();
  Sizes sizes = ProbeAt(dpi);
  ASSERT_FALSE(sizes.empty()) << "the probe did not report";
  ASSERT_EQ(sizes["dpi"].first, dpi) << "the child did not start at the DPI set";

  const auto side = [](int pixels, int dpi) {
    return std::make_pair(fw::ScaleForDpi(pixels, dpi), fw::ScaleForDpi(pixels, dpi));
  };
  const int button = fw::ScaleForDpi(16, dpi);  // 16, 20, 24, 32: each a drawn size
  EXPECT_EQ(sizes["window-big"], side(32, dpi));
  EXPECT_EQ(sizes["window-small"], side(16, dpi));
  EXPECT_EQ(sizes["tray"], side(16, dpi));  // the system's DPI, which is this one here
  EXPECT_EQ(sizes["screensaver-toolbar"], std::make_pair(button, button));
  EXPECT_EQ(sizes["ticker-toolbar"], std::make_pair(button, button));
  for (const char* bar : {"bar-button-1004", "bar-button-1058", "bar-button-1006", "bar-button-1048",
                          "bar-button-1047"})
    EXPECT_EQ(sizes[bar], std::make_pair(button, button)) << bar;

  // The control stretches its bitmap to its own size: the one picked is drawn within a few
  // pixels of it (at 96 dpi the banner of old, 720 x 70, on a control of about that size).
  const auto control = sizes["banner-control"];
  const auto bitmap = sizes["banner-bitmap"];
  ASSERT_GT(control.first, 0);
  EXPECT_LE(std::abs(bitmap.first - control.first), control.first / 50) << bitmap.first << " for " << control.first;
  EXPECT_LE(std::abs(bitmap.second - control.second), control.second / 10)
      << bitmap.second << " for " << control.second;
  if (dpi == fw::kBaseDpi) {
    EXPECT_EQ(bitmap, std::make_pair(720, 70));
    EXPECT_EQ(sizes["banner-same-as-original"].first, 1) << "at 96 dpi the banner is the one it always was";
  }
}

INSTANTIATE_TEST_SUITE_P(CommonDpis, DpiPicturesTest, ::testing::Values(96, 120, 144, 192));

int IconSide(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return 0;
  fw::Bitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bits{};
  return colour.Get() && ::GetObjectA(colour.Get(), sizeof bits, &bits) ? bits.bmWidth : 0;
}

int ImageListSide(HWND toolbar) {
  int cx = 0, cy = 0;
  auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  return list && ::ImageList_GetIconSize(list, &cx, &cy) && cx == cy ? cx : 0;
}

int BitmapWidth(HBITMAP bitmap) {
  BITMAP bits{};
  return bitmap && ::GetObjectA(bitmap, sizeof bits, &bits) ? bits.bmWidth : 0;
}

// Under Wine no window is ever moved to another DPI, so the message is sent as Windows would.
void SendDpiChange(HWND window, int dpi) {
  RECT suggested{};
  ::GetWindowRect(window, &suggested);
  ::SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(DpiChangePictures, WindowIconsBannerAndBarButtonsFollowTheNewDpi) {
  testsupport::SettingsSandbox sandbox;
  app::Desktop desktop{sys::Settings()};
  app::MainDialog main(desktop, sys::Settings());
  ASSERT_TRUE(main.Create());
  ASSERT_TRUE(main.TickerBar().Create());
  testsupport::Pump(50);
  HWND bar = main.TickerBar().Hwnd();
  HWND banner = ::GetDlgItem(main.Hwnd(), IDP_BANNER);
  const auto shown = [banner] {
    return BitmapWidth(reinterpret_cast<HBITMAP>(::SendMessageA(banner, STM_GETIMAGE, IMAGE_BITMAP, 0)));
  };
  RECT before{};
  ::GetClientRect(banner, &before);

  const struct {
    int dpi;
    int bannerWidth;  // the control's width at that DPI under Wine, which a bitmap is drawn for
  } cases[] = {{144, 1015}, {192, 1320}, {120, 812}, {96, 720}};
  for (const auto& c : cases) {
    SendDpiChange(main.Hwnd(), c.dpi);
    SendDpiChange(bar, c.dpi);
    EXPECT_EQ(IconSide(reinterpret_cast<HICON>(main.Send(WM_GETICON, ICON_BIG, 0))), fw::ScaleForDpi(32, c.dpi));
    EXPECT_EQ(IconSide(reinterpret_cast<HICON>(main.Send(WM_GETICON, ICON_SMALL, 0))), fw::ScaleForDpi(16, c.dpi));
    for (int id : {IDB_BAR_MENU, IDB_BAR_OVERVIEW, IDB_BAR_CASCADE, IDB_BAR_FORWARD, IDB_BAR_BACK})
      EXPECT_EQ(IconSide(reinterpret_cast<HICON>(::SendDlgItemMessageA(bar, id, BM_GETIMAGE, IMAGE_ICON, 0))),
                fw::ScaleForDpi(16, c.dpi))
          << "button " << id << " at " << c.dpi;
    // The bar's thin frame follows the DPI too.
    RECT outer{}, inner{};
    ::GetWindowRect(bar, &outer);
    ::GetClientRect(bar, &inner);
    EXPECT_EQ((outer.right - outer.left) - inner.right, 2 * fw::ScaleForDpi(1, c.dpi)) << "frame at " << c.dpi;
    // The dialog's layout resizes the banner control; the control then shows the nearest drawing.
    ::SetWindowPos(banner, nullptr, 0, 0, c.bannerWidth, fw::ScaleForDpi(before.bottom, c.dpi),
                   SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(shown(), c.bannerWidth) << "at " << c.dpi;
  }
  // A width between two drawings takes the nearer.
  ::SetWindowPos(banner, nullptr, 0, 0, 900, before.bottom, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(shown(), 812);
  main.TickerBar().Close();
}

// The pages' tool bars take the strip for the DPI they are told, and stay where they were.
TEST(DpiChangePictures, ToolBarsOfThePagesTakeTheStripForTheDpi) {
  testsupport::SettingsSandbox sandbox;
  app::Desktop desktop{sys::Settings()};
  app::MainDialog main(desktop, sys::Settings());
  ASSERT_TRUE(main.Create());
  main.Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_SCREENSAVER, BN_CLICKED), 0);
  main.Send(WM_COMMAND, MAKEWPARAM(IDX_PAGE_TICKER, BN_CLICKED), 0);
  testsupport::Pump(50);
  screensaver::ScreensaverPage& saver = main.ScreensaverPage();
  ticker::TickerSubPage& news = main.TickerPage().Ticker();
  const auto newsBar = [&news] { return ::GetDlgItem(news.Hwnd(), 1061); };
  ASSERT_TRUE(saver.Toolbar());
  ASSERT_TRUE(newsBar());
  RECT saverPlace{}, newsPlace{};
  ::GetWindowRect(saver.Toolbar(), &saverPlace);
  ::GetWindowRect(newsBar(), &newsPlace);
  const int saverButtons = static_cast<int>(::SendMessageA(saver.Toolbar(), TB_BUTTONCOUNT, 0, 0));

  const struct {
    int dpi;
    int side;
  } cases[] = {{144, 24}, {192, 32}, {120, 20},
               {168, 32},  // wants 28, as near to 24 as to 32: the larger
               {96, 16}};
  for (const auto& c : cases) {
    saver.PickToolbarImages(c.dpi);
    news.PickToolBarImages(c.dpi);
    EXPECT_EQ(ImageListSide(saver.Toolbar()), c.side) << c.dpi;
    EXPECT_EQ(ImageListSide(newsBar()), c.side) << c.dpi;
    EXPECT_EQ(::SendMessageA(saver.Toolbar(), TB_BUTTONCOUNT, 0, 0), saverButtons);
    EXPECT_EQ(::SendMessageA(newsBar(), TB_BUTTONCOUNT, 0, 0), 2);
    RECT r{};
    ::GetWindowRect(newsBar(), &r);
    EXPECT_TRUE(::EqualRect(&r, &newsPlace)) << c.dpi;
    ::GetWindowRect(saver.Toolbar(), &r);
    EXPECT_TRUE(::EqualRect(&r, &saverPlace)) << c.dpi;
  }
}

}  // namespace
