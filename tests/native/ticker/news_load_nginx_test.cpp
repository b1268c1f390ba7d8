// A whole load against a real web server on loopback (nginx): the ticker INI with two news
// sources, a clock part and a picture, then a second load within the interval that asks only
// for the INI and gets 304.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../net/nginx_server.h"
#include "loader_fixture.h"
#include "native_support/bsd_sockets.h"
#include "net/core/download.h"
#include "net/core/http_date.h"
#include "text/core/text_fields.h"
#include "ticker/core/file_names.h"
#include "ticker/core/news_loader.h"

namespace {

using ticker::TempPath;

// Boils the download log down to one "status file note" string per line, taken from the
// tab-separated fields 1, 2 and 4. The fields left out do not take part in the comparison, so a
// change in them goes unnoticed here.
std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  const std::string log = testsupport::ReadFile(net::kDownloadLogPath);
  // The condition sets end while testing it. The loop stops when no further CRLF is found, so text
  // after the last line end is not returned.
  for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string status, file, note;
    const std::string line = log.substr(at, end - at);
    text::GetField(status, line, 1, '\t');
    text::GetField(file, line, 2, '\t');
    text::GetField(note, line, 4, '\t');
    lines.push_back(status + " " + file + " " + note);
  }
  return lines;
}

TEST(NewsLoadNginx, FullLoadThenOnlyTheIniWith304) {
  const std::string binary = testsupport::FindNginx();
  if (binary.empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs nginx-light)";
  testsupport::CurrentFolderScope folder;
  const std::string root = folder.Folder().string() + "/www";
  std::filesystem::create_directories(root + "/clock");
  testsupport::NginxServer nginx(binary, folder.Folder().string(), root);
  ASSERT_TRUE(nginx.Ready()) << testsupport::ReadFile(folder.Folder().string() + "/error.log");

  testsupport::WriteFile(root + "/gfl.ini", "[Glimmerfall]\n[News-Eins]\nurl=" + nginx.Url("/eins.xml") +
                                                "\nupdate_interval=60\n[News-Zwei]\nurl=" + nginx.Url("/zwei.xml") +
                                                "\nupdate_interval=60\n[Desktopuhr]\nupdate_interval=60\nHintergrund=" +
                                                nginx.Url("/clock/bg.png") + "\n[Bilder]\nupdate_interval=60\nBild1=" +
                                                nginx.Url("/one.jpg") + "\n");
  testsupport::WriteFile(root + "/eins.xml", testsupport::Feed("Eins", 4));
  testsupport::WriteFile(root + "/zwei.xml", testsupport::Feed("Zwei", 3));
  testsupport::WriteFile(root + "/clock/bg.png", std::string(3000, 'b'));
  testsupport::WriteFile(root + "/one.jpg", std::string(4000, 'j'));
  // nginx sends a file's time as Last-Modified and by default answers 304 when If-Modified-Since
  // names exactly that time. Fixed times make this independent of the moment the test writes its
  // files.
  for (const char* file : {"/gfl.ini", "/eins.xml", "/zwei.xml", "/clock/bg.png", "/one.jpg"})
    ASSERT_TRUE(net::SetFileTimeFromHttpDate(root + file, {2026, 12, 17, 9, 30, 0}));

  testsupport::TestLoaderHost host;
  host.download = [](const std::string& file, const std::string& url, const char* mode, int limit) {
    return net::DownloadToFile(testsupport::BsdSockets(), file, url, mode, limit);
  };
  host.logToFile = true;
  host.PutString("Ticker", "Url", nginx.Url("/gfl.ini"));
  // A file is fetched when its key under "Download" is set. A clock part has a key of its own,
  // section and entry joined by a space, while the picture goes by its section name "Bilder".
  for (const char* key : {"News-Eins", "News-Zwei", "Desktopuhr Hintergrund", "Bilder"}) host.PutInt("Download", key, 1);

  // A limit of 0 leaves the sources uncut, so 4 + 3 items give the 7 expected below.
  ticker::NewsLoader first(host, 0);
  first.LoadTickerIni();
  first.BuildNews();
  EXPECT_EQ(first.items.Size(), 7u);
  EXPECT_EQ(testsupport::ReadFile(TempPath("bg.png")), std::string(3000, 'b'));
  EXPECT_EQ(testsupport::ReadFile(TempPath("one.jpg")), std::string(4000, 'j'));

  // Ten of the sixty minutes have passed, which gives the "in 50.0 (60 Min)" in the log. The INI
  // is asked for again all the same.
  host.now += 10 * 60;
  ticker::NewsLoader second(host, 0);
  second.LoadTickerIni();
  second.BuildNews();
  EXPECT_EQ(second.items.Size(), 7u);
  EXPECT_EQ(second.newCount, 0);

  const std::string ini = ticker::kIniCopy;
  // 304 is the server's answer, while 3041 is the loader's own status for a file that is not due
  // yet.
  const std::vector<std::string> expected = {
      "200 " + ini + " Download",
      "200 " + TempPath("one.jpg") + " Download",
      "200 " + TempPath("bg.png") + " Download",
      "200 " + TempPath("Eins.txt") + " Download",
      "200 " + TempPath("Zwei.txt") + " Download",
      "304 " + ini + " Download",
      "3041 " + TempPath("one.jpg") + " in 50.0 (60 Min)",
      "3041 " + TempPath("bg.png") + " in 50.0 (60 Min)",
      "3041 " + TempPath("Eins.txt") + " in 50.0 (60 Min)",
      "3041 " + TempPath("Zwei.txt") + " in 50.0 (60 Min)",
  };
  EXPECT_EQ(LogLines(), expected);
}

}  // namespace
