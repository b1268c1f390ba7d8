// Slideshow pictures (and the package previews, which use the same window) from cameras:
// upright by their orientation tag, decoded scaled for the area, refused by their header when
// too large, within the memory figure when large.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "imaging/core/fit_rect.h"
#include "native/imaging/jpeg_fixture.h"
#include "res/screensaver_ids.h"
#include "screensaver/core/picture_refusal.h"
#include "screensaver/picture_window.h"
#include "screensaver/screensaver_page.h"
#include "support/message_box_answerer.h"
#include "support/settings_sandbox.h"
#include "support/temp_files.h"
#include "support/test_ids.h"
#include "screensaver/saver_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Camera JPEGs are made in code, written as temporary files and given to the picture window or the
// screensaver page, and the outcome is read back as pixels, sizes, rows or message text. The
// memory test instead hands its files to a separate probe program through Probe and reads that
// program's report, so that what the test process itself has allocated stays out of the figures.
// SixtyMegapixelJpeg supplies the oversized file wherever a refusal is expected.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Pixels are four bytes in the order blue, green, red, alpha, so red is compared with p[2]. The
// margin of 40 per channel leaves room for JPEG loss. The index is not checked: x and y must lie
// inside the picture.
void ExpectColour(const Bytes& pixels, int width, int x, int y, COLORREF colour, const std::string& what) {
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  EXPECT_NEAR(p[2], GetRValue(colour), 40) << what << " at " << x << "," << y;
  EXPECT_NEAR(p[1], GetGValue(colour), 40) << what << " at " << x << "," << y;
  EXPECT_NEAR(p[0], GetBValue(colour), 40) << what << " at " << x << "," << y;
}

// The encoded picture is really 16 x 16; its header is then made to claim 10000 x 6000, which is
// 60 megapixels. The file stays tiny, while a decoder that believed the header would ask for 240
// MB at four bytes a pixel.
std::string SixtyMegapixelJpeg(testsupport::TempFiles& files, const std::string& name) {
  testsupport::JpegPicture small = testsupport::MarkedPicture(16, 16, 1, 4);
  return files.Write(name, AsText(testsupport::ClaimingSize(testsupport::EncodeJpeg(small), 10000, 6000)));
}

TEST(PictureUpright, EveryOrientationTagShowsTheTopOnTopInTheSlideshow) {
  testsupport::TempFiles files;
  screensaver::PictureWindow window;
  ASSERT_TRUE(window.Create(nullptr));
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const std::string what = "orientation " + std::to_string(orientation);
    // Upright 96 x 64: top 20 rows red with a green top-left corner, the rest blue.
    const std::string path = files.Write("glimmerfall_saver_camera.jpg",
                                         AsText(testsupport::EncodeJpeg(testsupport::MarkedPicture(96, 64, orientation, 20))));
    ASSERT_TRUE(window.LoadPicture(path, 1.0, 320, 240)) << what;
    // Orientations 5 to 8 exchange rows and columns in the file, so a picture that was not turned
    // would report 64 x 96 here.
    EXPECT_EQ(window.PictureWidth(), 96) << what;
    EXPECT_EQ(window.PictureHeight(), 64) << what;
    ASSERT_TRUE(window.Compose(imaging::FitMode::Contain, nullptr)) << what;
    int w = 0, h = 0;
    const Bytes shown = window.ComposedPixels(&w, &h);
    ASSERT_EQ(w, 320);
    // The picture is smaller than the area, so it keeps its size and sits centred: left (320 - 96)
    // / 2 = 112, top (240 - 64) / 2 = 88.
    const imaging::Rect at = imaging::FitRect(320, 240, 96, 64, imaging::FitMode::Contain);
    // Three points are enough to tell the orientations apart: green at the left with red at the
    // right rules out a mirrored picture, and blue at row 55, well below the 20 marked rows, rules
    // out one standing on its head.
    ExpectColour(shown, w, at.left + 5, at.top + 5, RGB(0, 255, 0), what + " top-left corner");
    ExpectColour(shown, w, at.left + 80, at.top + 5, RGB(255, 0, 0), what + " top");
    ExpectColour(shown, w, at.left + 48, at.top + 55, RGB(0, 0, 255), what + " bottom");
  }
}

TEST(PictureUpright, TooLargeByItsHeaderKeepsThePreviousPicture) {
  testsupport::TempFiles files;
  screensaver::PictureWindow window;
  ASSERT_TRUE(window.Create(nullptr));
  const std::string good = files.Write("glimmerfall_saver_good.jpg",
                                       AsText(testsupport::EncodeJpeg(testsupport::MarkedPicture(40, 30, 1, 10))));
  // This picture has to be loaded first, otherwise the size checks at the end could not show that
  // a refused load leaves the old one in place.
  ASSERT_TRUE(window.LoadPicture(good, 1.0, 320, 240));
  EXPECT_FALSE(window.LoadPicture(SixtyMegapixelJpeg(files, "glimmerfall_saver_60mp.jpg"), 1.0, 320, 240));
  EXPECT_EQ(window.PictureWidth(), 40);
  EXPECT_EQ(window.PictureHeight(), 30);
}

// One line of the probe's report; the memory figures are peak working sets in KB. loaded starts at
// -1 to differ from both a refusal (0) and a success (1).
struct ProbeLine {
  std::string name;
  int loaded = -1;
  double ms = 0;
  int width = 0, height = 0;
  unsigned long long before = 0, after = 0;
};

// Runs the picture memory probe on the files in a fresh process.
std::vector<ProbeLine> Probe(const std::vector<std::string>& paths) {
  std::vector<ProbeLine> lines;
  // With no build folder there is no probe to start. As with the other failures below, the caller
  // sees too few lines and its size check fails the test.
  const char* folder = std::getenv("GLIMMERFALL_BUILD_DIR");
  if (!folder) return lines;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string report = std::string(temp) + "glimmerfall_picture_memory.txt";
  // The report path comes first, then the pictures in the caller's order. The quotes keep paths
  // with spaces together as single arguments.
  std::string command = std::string("\"") + folder + "\\picture_memory_probe.exe\" \"" + report + "\"";
  for (const std::string& p : paths) command += " \"" + p + "\"";
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  // CreateProcessA takes the command line as a writable buffer, hence the address of the string's
  // first character instead of c_str().
  if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return lines;
  fw::Handle processHandle(process.hProcess), threadHandle(process.hThread);
  // The probe gets two minutes. One that hangs is ended, so it cannot outlive the test, and its
  // report is not read.
  if (::WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 99);
    return lines;
  }
  std::FILE* f = std::fopen(report.c_str(), "r");
  if (!f) return lines;
  char text[2048];
  while (std::fgets(text, sizeof text, f)) {
    ProbeLine l;
    char name[MAX_PATH] = {};
    // The fields are separated by tabs, so a path may contain spaces. 259 characters and the
    // terminator fill the MAX_PATH buffer exactly. A line that does not give all seven fields is
    // skipped.
    if (std::sscanf(text, "%259[^\t]\t%d\t%lf\t%d\t%d\t%llu\t%llu", name, &l.loaded, &l.ms, &l.width, &l.height,
                    &l.before, &l.after) == 7) {
      l.name = name;
      lines.push_back(l);
    }
  }
  std::fclose(f);
  ::DeleteFileA(report.c_str());
  return lines;
}

// In a fresh process: the 60-megapixel header costs no memory; a 24-megapixel photo is decoded
// at a quarter (1500 x 1000, no smaller than its 832 x 555 on screen) and the peak working set
// grows by no more than twice that picture's pixels.
TEST(PictureUpright, LargePhotosStayWithinTheMemoryFigure) {
  testsupport::TempFiles files;
  const std::string huge = SixtyMegapixelJpeg(files, "glimmerfall_probe_60mp.jpg");
  // The rows come from a callback, so the test does not build the 72 MB of RGB data itself. The
  // XOR in the blue channel gives fine detail on top of the two smooth gradients.
  const Bytes photo = testsupport::EncodeJpegRows(6000, 4000, 85, [](int y, std::uint8_t* rgb) {
    for (int x = 0; x < 6000; ++x) {
      rgb[3 * x] = static_cast<std::uint8_t>(x * 255 / 6000);
      rgb[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / 4000);
      rgb[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  });
  const std::string big = files.Write("glimmerfall_probe_24mp.jpg", AsText(photo));
  const std::vector<ProbeLine> lines = Probe({huge, big});
  // The indexing below relies on both lines being there, so the test must stop here if one is
  // missing.
  ASSERT_EQ(lines.size(), 2u);
  for (const ProbeLine& l : lines)
    std::printf("%s: loaded %d, %.1f ms, %dx%d, peak working set %llu KB -> %llu KB\n", l.name.c_str(), l.loaded, l.ms,
                l.width, l.height, l.before, l.after);
  EXPECT_EQ(lines[0].loaded, 0);
  // A peak never falls while a process runs, so this unsigned difference does not wrap.
  EXPECT_LT(lines[0].after - lines[0].before, 1024ull) << "KB for a picture refused by its header";
  EXPECT_EQ(lines[1].loaded, 1);
  EXPECT_EQ(lines[1].width, 1500);
  EXPECT_EQ(lines[1].height, 1000);
  // 6,000,000 bytes are 5859 KB, so growth of up to 11718 KB passes. Decoding at the full 6000 x
  // 4000 would take 93750 KB and fail clearly.
  const unsigned long long pictureKb = 1500ull * 1000 * 4 / 1024;
  EXPECT_LE(lines[1].after - lines[1].before, 2 * pictureKb) << "KB of peak growth for the 24-megapixel photo";
}

TEST(PictureUpright, PageRefusesATooLargePictureWithAMessageAndAddsTheOthers) {
  testsupport::SettingsSandbox sandbox;
  testsupport::TempFiles files;
  const std::string huge = SixtyMegapixelJpeg(files, "Riesig.jpg");
  const std::string good = files.Write("Klein.jpg",
                                       AsText(testsupport::EncodeJpeg(testsupport::MarkedPicture(40, 30, 6, 10))));
  fw::Dialog parent;
  ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
  screensaver::ScreensaverPage page{sys::Settings()};
  ASSERT_TRUE(page.Create(parent.Hwnd()));
  // The answerer must exist before the drop is sent: the message box is modal, and SendMessage
  // does not return until it has been closed.
  testsupport::MessageBoxAnswerer answerer;
  ::SendMessageA(page.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(savertest::MakeDrop({huge, good})), 0);
  answerer.Finish();
  EXPECT_EQ(page.RowCount(), 1);
  EXPECT_EQ(page.Saves(), 1);
  // Compared twice on purpose: first with the shared function, which shows that the page passes
  // the bare file name and the size from the header, then with the literal wording, which fixes
  // the text itself.
  EXPECT_EQ(answerer.text, screensaver::TooLargeMessage({{"Riesig.jpg", 10000, 6000}}));
  EXPECT_EQ(answerer.text,
            "Das Bild ist zu groß ;)\n\nRiesig.jpg (10000x6000 Pixel)\n\n"
            "Für den Bildschirmschoner sind Bilder mit bis zu 50 Megapixel zugelassen !");
}

}  // namespace
