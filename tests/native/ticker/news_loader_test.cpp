/*
 * Plays whole loads and single decisions of the news loader against a host that records calls and
 * hands out prepared replies. LoadTickerIni chooses what to fetch, ScheduledDownload decides
 * whether a file is due, and BuildNews turns the local copies into news lists and the overview
 * page without fetching. Settings, replies and clock are set before the call; the downloads, log
 * entries and stored values are read back after it. What must outlast a loader lives in the host
 * or in files, so a later load is played by advancing host.now on the same host. The rules for
 * intervals and picture names are checked as plain tables.
 */
#include "ticker/core/news_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "loader_fixture.h"
#include "ticker/core/file_names.h"
#include "ticker/core/known_news.h"
#include "ticker/core/overview_page.h"

namespace {

using testsupport::Feed;
using testsupport::ReadFile;
using testsupport::TestLoaderHost;
using testsupport::WriteFile;
using ticker::TempPath;

std::vector<std::string> Titles(const ticker::NewsItemList& items) {
  std::vector<std::string> titles;
  for (const ticker::NewsItem& item : items) titles.push_back(item.title);
  return titles;
}

TEST(NewsLoader, DefaultAddressLoadsTheMakersTickerIni) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  // "#default" is a stored marker, not an address. The loader replaces it with the address
  // expected below and keeps the result in iniUrl.
  host.PutString("Ticker", "Url", "#default");
  ticker::NewsLoader loader(host);
  // No reply is prepared for this address, and the call returns true all the same, so the result
  // must not be read as "the INI has arrived".
  EXPECT_TRUE(loader.LoadTickerIni());
  ASSERT_EQ(host.downloads.size(), 1u);
  EXPECT_EQ(host.downloads[0].url, "https://www.brightmoor.example/ticker/gfl.ini");
  EXPECT_EQ(host.downloads[0].filePath, ticker::kIniCopy);
  // The INI is written in text mode, while the sources and pictures in these tests use "wb" where
  // a mode is given. The INI also has its own limit of 30000 bytes.
  EXPECT_EQ(host.downloads[0].fileMode, "w");
  EXPECT_EQ(host.downloads[0].bodyLimit, 30000);
  EXPECT_EQ(loader.iniUrl, "https://www.brightmoor.example/ticker/gfl.ini");
  EXPECT_EQ(host.GetString("Ticker", "WD", ""), "C:\\Glimmerfall");
  // The status is set twice, before and after the download, both times with the full address.
  const std::vector<std::string> expected = {"Laden der News-Ini:https://www.brightmoor.example/ticker/gfl.ini",
                                             "Ende Laden der News-Ini:https://www.brightmoor.example/ticker/gfl.ini"};
  EXPECT_EQ(host.statuses, expected);
}

TEST(NewsLoader, OnlyOwnSourcesFetchesTheEnabledOnesAndBuildsFromTheOldIniCopy) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  host.PutString("Ticker", "Url", "#nur eigene");
  // Alpha and Beta are switched on in their entry and by the stored flag set below. Gamma has
  // neither and must not appear among the downloads.
  host.own = {{"Alpha", "http://a.example/feed", true},
              {"Beta", "http://b.example/feed", true},
              {"Gamma", "http://c.example/feed", false}};
  host.PutInt("Eigene-Newsquellen_Laden", "Alpha", 1);
  host.PutInt("Eigene-Newsquellen_Laden", "Beta", 1);
  host.Serve("http://a.example/feed", Feed("Alpha", 2));
  host.Serve("http://b.example/feed", Feed("Beta", 2));
  // Left by an earlier load: an INI copy naming an enabled source with its old local copy.
  WriteFile(ticker::kIniCopy, "[News-Old]\nurl=http://old.example/feed\n");
  // The file name is the section name without "News-" plus ".txt": "News-Old" belongs to Old.txt
  // in the Temp folder.
  WriteFile(TempPath("Old.txt"), Feed("Old", 1));
  host.PutInt("Download", "News-Old", 1);

  ticker::NewsLoader loader(host, 0);
  loader.LoadTickerIni();
  EXPECT_EQ(host.DownloadedUrls(), (std::vector<std::string>{"http://a.example/feed", "http://b.example/feed"}));
  EXPECT_EQ(host.downloads[0].filePath, TempPath("Alpha.txt"));
  EXPECT_EQ(host.statuses.front(), "Lade Eigene News !!:");

  loader.BuildNews();
  std::vector<std::string> titles = Titles(loader.items);
  // Sorted because this test is about which items are there, not about their order.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha 1", "Alpha 2", "Beta 1", "Beta 2", "Old 1"}));
  EXPECT_EQ(host.downloads.size(), 2u) << "the build downloads nothing";

  // Fourteen minutes later both are not due: skipped with their note, nothing fetched.
  host.now += 14 * 60;
  host.logs.clear();
  ticker::NewsLoader again(host, 0);
  again.LoadTickerIni();
  EXPECT_EQ(host.downloads.size(), 2u);
  // Just the two own sources are logged. News-Old from the INI copy takes part in the build but is
  // not considered for downloading with this address.
  ASSERT_EQ(host.logs.size(), 2u);
  EXPECT_EQ(host.logs[0].status, 3041);
  // Of 15 minutes 14 have passed, so 1.0 is left.
  EXPECT_EQ(host.logs[0].note, "in 1.0 (15 Min)");
}

// Empty or unreadable text and values below 1 give one minute, so a bad entry in the INI cannot
// lead to an interval of zero. The upper end is 7 * 24 * 60 = 10080 minutes.
TEST(NewsLoader, IntervalIsOneMinuteToOneWeek) {
  const struct {
    const char* value;
    int minutes;
  } cases[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"-5", 1}, {"1", 1}, {"30", 30}, {"10080", 10080}, {"20000", 10080}};
  for (const auto& c : cases) EXPECT_EQ(ticker::IntervalMinutes(c.value), c.minutes) << "\"" << c.value << "\"";
}

// The rows follow the order of the decision. A file that is not enabled gives 0 and no log entry.
// A missing copy is fetched even 5 minutes into an interval of 15. Otherwise the elapsed time
// decides, and exactly 15 of 15 minutes already counts as due. The note gives interval minus
// elapsed time: 15 - 5 = 10.0, and for a clock set back by 5 minutes 15 + 5 = 20.0.
TEST(NewsLoader, ScheduledDownloadFollowsIntervalEnabledRuleAndLocalCopy) {
  const struct {
    const char* what;
    bool enabled;
    const char* interval;
    int minutesAgo;
    bool copyExists;
    int status;
    const char* note;
  } cases[] = {
      {"not enabled", false, "15", 100, true, 0, ""},
      {"not due", true, "15", 5, true, 3041, "in 10.0 (15 Min)"},
      {"deleted copy fetched at once", true, "15", 5, false, 200, "Download"},
      {"due", true, "15", 15, true, 200, "Download"},
      {"missing interval: one minute", true, "", 0, true, 3041, "in 1.0 (1 Min)"},
      {"20000 counts as a week, not due", true, "20000", 10079, true, 3041, "in 1.0 (10080 Min)"},
      {"20000 counts as a week, due", true, "20000", 10080, true, 200, "Download"},
      {"clock set back: elapsed taken without sign", true, "15", -5, true, 3041, "in 20.0 (15 Min)"},
  };
  for (const auto& c : cases) {
    testsupport::CurrentFolderScope folder;
    TestLoaderHost host;
    const std::string file = TempPath("S.txt");
    if (c.copyExists) WriteFile(file, "old");
    if (c.enabled) host.PutInt("Download", "News-S", 1);
    // The time of the last fetch is stored in seconds under the local file path, not under the
    // address or the section name.
    host.PutInt("DownloadInterval", file, host.now - c.minutesAgo * 60);
    host.Serve("http://s.example/", "new");
    ticker::NewsLoader loader(host);
    EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", c.interval, 25000), c.status)
        << c.what;
    // Nothing was decided about a file that is not enabled, so there is no log entry to look at
    // and the checks below do not apply.
    if (c.status == 0) {
      EXPECT_TRUE(host.logs.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(host.logs.size(), 1u) << c.what;
    EXPECT_EQ(host.logs[0].status, c.status) << c.what;
    EXPECT_EQ(host.logs[0].note, c.note) << c.what;
    EXPECT_EQ(ReadFile(file), c.status == 200 ? "new" : "old") << c.what;
    // A fetch moves the stored time to now. A skip must leave it alone, or a program that loads
    // often would push the next fetch ahead of itself for ever.
    EXPECT_EQ(host.GetInt("DownloadInterval", file, 0), c.status == 200 ? host.now : host.now - c.minutesAgo * 60)
        << c.what;
  }
}

// The download returns 200, but the new content did not replace the old file. If the time were
// stored anyway, the old copy would pass as fresh for a whole interval; left at an hour ago, the
// source is still due on the next load.
TEST(NewsLoader, ACopyNotInPlaceIsNotDated) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  const std::string file = TempPath("S.txt");
  WriteFile(file, "old");
  host.PutInt("Download", "News-S", 1);
  host.PutInt("DownloadInterval", file, host.now - 3600);
  host.Serve("http://s.example/", "new");
  host.copiesInPlace = false;  // the old file was in use
  ticker::NewsLoader loader(host);
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "15", 25000), 200);
  EXPECT_EQ(host.GetInt("DownloadInterval", file, 0), host.now - 3600);
  // A news source is not marked as a picture when it is handed to the host.
  EXPECT_FALSE(host.downloads[0].picture);
}

TEST(NewsLoader, AServerThatAsksToWaitIsLeftAloneThatLongWhateverTheInterval) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  const std::string file = TempPath("S.txt");
  host.PutInt("Download", "News-S", 1);
  int answer = 503;
  // Captures answer by reference, so each step below changes the server's behaviour by assigning
  // to it. No file is written, so the copy stays missing throughout and the interval does not hold
  // back a request.
  host.download = [&](const std::string&, const std::string&, const char*, int) { return answer; };
  host.retryAfter = 1800;
  ticker::NewsLoader loader(host);
  // No copy yet, a one-minute interval: without the server's wish it would be asked at once.
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), 503);
  // 1800 - 1200 = 600 seconds are left, hence "in 10.0". The note names Retry-After in place of
  // the interval, since that is what holds the file back.
  host.now += 1200;
  host.logs.clear();
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), ticker::kSkippedNotDue);
  ASSERT_EQ(host.logs.size(), 1u);
  EXPECT_EQ(host.logs[0].note, "in 10.0 (Retry-After)");
  EXPECT_EQ(host.downloads.size(), 1u);
  // Once the time has passed it is asked again; an answer without a wait clears it.
  host.now += 601;
  // 1200 + 601 = 1801 seconds are past the 1800 asked for.
  answer = 200;
  // -1 stands for an answer that asks for no wait.
  host.retryAfter = -1;
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), 200);
  EXPECT_EQ(host.GetInt("DownloadRetryAfter", file, -1), 0);
  // A 429 asking for a wait defers as well; a 500 does not.
  answer = 429;
  host.retryAfter = 300;
  host.now += 3600;
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), 429);
  // The wait is stored as a point in time, now plus 300 seconds, so it can be compared with the
  // clock on any later load.
  EXPECT_EQ(host.GetInt("DownloadRetryAfter", file, 0), host.now + 300);
  host.now += 301;
  // host.retryAfter is still 300, so this answer comes with a wait as well. It is ignored for a
  // 500: one second later the server is asked again.
  answer = 500;
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), 500);
  host.now += 1;
  EXPECT_EQ(loader.ScheduledDownload(file, "http://s.example/", "wb", "News-S", "1", 25000), 500);
  // The five are 503, 200, 429, 500 and 500. The skipped call in between reached no server.
  EXPECT_EQ(host.downloads.size(), 5u);
}

// Writes the setting by its literal section and key, so a rename that would lose users' stored
// values shows up here. 100 is raised to 25000, and 1 << 30 is lowered to 16 MB.
TEST(NewsLoader, NewsCopiesUseTheNewsBodyLimitSetting) {
  const struct {
    int stored;  // 0: none
    int limit;
  } cases[] = {{0, 2 * 1024 * 1024}, {100, 25000}, {300000, 300000}, {1 << 30, 16 * 1024 * 1024}};
  for (const auto& c : cases) {
    testsupport::CurrentFolderScope folder;
    TestLoaderHost host;
    host.PutString("Ticker", "Url", "#nur eigene");
    // 0 means that nothing is stored, which tests the default of 2 MB.
    if (c.stored) host.PutInt("Ticker", "news_body_limit", c.stored);
    host.own = {{"A", "http://a.example/feed", true}};
    host.PutInt("Eigene-Newsquellen_Laden", "A", 1);
    ticker::NewsLoader loader(host);
    loader.LoadTickerIni();
    ASSERT_EQ(host.downloads.size(), 1u);
    EXPECT_EQ(host.downloads[0].bodyLimit, c.limit) << c.stored;
  }
}

// A key that starts with "Eigene-News-" is looked up by the rest of its name under
// "Eigene-Newsquellen_Laden". Nothing is set under "Download" here, so the 200 can only come from
// that flag.
TEST(NewsLoader, OwnSourceEnabledThroughItsOwnFlag) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  host.PutInt("Eigene-Newsquellen_Laden", "Mine", 1);
  host.Serve("http://m.example/", "x");
  ticker::NewsLoader loader(host);
  EXPECT_EQ(loader.ScheduledDownload(TempPath("Mine.txt"), "http://m.example/", "wb", "Eigene-News-Mine", "15", 1),
            200);
}

TEST(NewsLoader, MaxPerSourceKeepsTheFirstItemsAndLeavesTheOthersUnknown) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  WriteFile(ticker::kIniCopy, "[News-Ten]\nurl=http://t.example/\n");
  WriteFile(TempPath("Ten.txt"), Feed("Ten", 10));
  host.PutInt("Download", "News-Ten", 1);
  ticker::NewsLoader loader(host, 3);
  loader.BuildNews();
  // One build: all first seen now, so newest first is the reverse of the feed order.
  EXPECT_EQ(Titles(loader.items), (std::vector<std::string>{"Ten 3", "Ten 2", "Ten 1"}));
  // New items are counted before the cut to three, so all ten count. The known news below are
  // written from the cut list, which is why the other seven stay unknown.
  EXPECT_EQ(loader.newCount, 10);
  EXPECT_EQ(loader.sortedItems.Size(), 10u);
  EXPECT_EQ(Titles(ticker::LoadKnownNews(ticker::kKnownNewsFile)), Titles(loader.items));

  const std::string page = ReadFile(TempPath(ticker::OverviewFileName("Glimmerfall")));
  for (int i = 1; i <= 10; ++i) {
    const std::string title = "Ten " + std::to_string(i);
    // The closing tag is part of the search, so "Ten 1" does not match the row of "Ten 10".
    const std::size_t row = page.find("\">" + title + "</a>");
    ASSERT_NE(row, std::string::npos) << title;
    // Goes back from the title to the start of its row. The first cell begins 8 characters later,
    // the length of "<tr><td>", and holds the marker.
    const std::size_t start = page.rfind("<tr><td>", row);
    const std::string marker = page.substr(start + 8, page.find("</td>", start) - start - 8);
    EXPECT_EQ(marker, i <= 2 ? "*" : "&nbsp;") << title;
  }
  // The page is stored with its full path, the working folder in front of the relative name.
  EXPECT_EQ(host.GetString("Ticker", "NewsVD", ""),
            std::string("C:\\Glimmerfall") + ticker::kPathSeparator + TempPath(ticker::OverviewFileName("Glimmerfall")));
  EXPECT_EQ(ReadFile(TempPath(ticker::kSearchPictureFile)), "PNG!");

  // The next build: the three kept are known, the seven dropped count as new again.
  host.now += 60;
  ticker::NewsLoader next(host, 3);
  next.BuildNews();
  // Ten items are read again and three of them are known, which leaves seven.
  EXPECT_EQ(next.newCount, 7);
}

TEST(NewsLoader, BuildSkipsDisabledAndMissingSourcesAndClearsWithoutAny) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  // Off has a copy but is not enabled, Gone is enabled but has no copy. Both are passed over and
  // the build goes on with the others.
  WriteFile(ticker::kIniCopy, "[News-On]\nurl=http://on/\n[News-Off]\nurl=http://off/\n[News-Gone]\nurl=http://g/\n");
  WriteFile(TempPath("On.txt"), Feed("On", 1));
  WriteFile(TempPath("Off.txt"), Feed("Off", 1));
  host.PutInt("Download", "News-On", 1);
  host.PutInt("Download", "News-Gone", 1);
  ticker::NewsLoader loader(host, 0);
  loader.BuildNews();
  EXPECT_EQ(Titles(loader.items), (std::vector<std::string>{"On 1"}));
  EXPECT_EQ(loader.items[0].source, "On");

  // The sources are taken from the INI copy. Without it the list is empty, even though On.txt and
  // the known news of the first build are still there.
  std::filesystem::remove(ticker::kIniCopy);
  ticker::NewsLoader empty(host, 0);
  empty.BuildNews();
  EXPECT_TRUE(empty.items.Empty());
}

// The name is what follows the last slash or backslash, and an empty result means that it is
// refused. Windows device names are refused in any letter case and with any extension, since
// "con.png" still opens the device; COM10 and CONSOLE are ordinary names. A colon, a control
// character, "?", and a dot or space at the end are refused too.
TEST(PictureFileName, TakesTheLastSegmentAndRefusesWhatCouldLeaveTheFolder) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"http://h/pics/clock.png", "clock.png"},
      {"http://h//pics//clock.png", "clock.png"},
      {"http://h/pics\\back.png", "back.png"},
      {"http://h/x/..\\..\\evil.exe", "evil.exe"},
      {"http://h/x/..%5C..%5Cevil.exe", "..%5C..%5Cevil.exe"},  // a plain name: nothing is decoded
      {"http://h/x/", ""},
      {"http://h/x/..", ""},
      {"http://h/x/.", ""},
      {"http://h/CON", ""},
      {"http://h/con.png", ""},
      {"http://h/Nul", ""},
      {"http://h/COM1.gif", ""},
      {"http://h/lpt9", ""},
      {"http://h/COM0.jpg", ""},
      {"http://h/lpt0", ""},
      {"http://h/COM10", "COM10"},
      {"http://h/C:evil.png", ""},
      {"http://h/a\tb.png", ""},
      {"http://h/pic.png?size=2", ""},
      {"http://h/trailing.", ""},
      {"http://h/trailing ", ""},
      {"http://h/CONSOLE.png", "CONSOLE.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(ticker::PictureFileName(c.url), c.name) << c.url;
}

TEST(NewsLoader, HostileTickerIniWritesNothingOutsideTemp) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  host.PutString("Ticker", "Url", "http://ini.example/gfl.ini");
  host.Serve("http://ini.example/gfl.ini",
             "[Desktopuhr]\nHintergrund=http://h/x/..%5C..%5Cevil.exe\nZiffernblatt=http://h/CON\n"
             "Uhrzeiger=http://h/x/..\\..\\..\\hand.png\n"
             "[Glimmerfall]\nProgrammlogo=http://h/x/..\nSchneeflocke=http://h/flake.png\n"
             "[Bilder]\nBild1=http://h/NUL.jpg\nBild2=http://h/ok.jpg\n"
             "[News-..\\..\\evil]\nurl=http://h/feed\n[News-CON]\nurl=http://h/feed\n[News-a/b]\nurl=http://h/feed\n");
  // These bodies are ready to be written, so files that do not appear were kept out by the loader
  // and not by a failed download.
  for (const char* body : {"http://h/x/..%5C..%5Cevil.exe", "http://h/x/..\\..\\..\\hand.png", "http://h/flake.png",
                           "http://h/ok.jpg", "http://h/feed"})
    host.Serve(body, "bytes");
  // Enables every entry of the INI, including those with bad names. An entry missing from the
  // downloads was therefore refused for its name and not for its flag.
  for (const char* key : {"Desktopuhr Hintergrund", "Desktopuhr Ziffernblatt", "Desktopuhr Uhrzeiger", "Programmlogo",
                          "Schneeflocke", "Bilder", "News-..\\..\\evil", "News-CON", "News-a/b"})
    host.PutInt("Download", key, 1);
  ticker::NewsLoader loader(host);
  loader.LoadTickerIni();

  std::vector<std::string> written;
  for (const testsupport::DownloadCall& call : host.downloads) written.push_back(call.filePath);
    // Sections in byte order: "Bilder", "Desktopuhr", "Glimmerfall", then the news.
  EXPECT_EQ(written, (std::vector<std::string>{ticker::kIniCopy, TempPath("ok.jpg"), TempPath("..%5C..%5Cevil.exe"),
                                               TempPath("hand.png"), TempPath("flake.png")}));
  // Looks at the working folder itself: a file that had climbed out of Temp by one step would show
  // up here beside it.
  std::vector<std::string> top;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
    top.push_back(entry.path().filename().string());
  EXPECT_EQ(top, (std::vector<std::string>{"Temp"}));
  EXPECT_EQ(host.GetString("DownloadPath", "Hintergrund", ""), TempPath("..%5C..%5Cevil.exe"));
  // The default comes back, so a refused name leaves no stored path that other code could open.
  EXPECT_EQ(host.GetString("DownloadPath", "Ziffernblatt", "none"), "none");
  EXPECT_EQ(host.GetString("DownloadPath", "Bild2", ""), TempPath("ok.jpg"));
}

TEST(NewsLoader, PictureDownloadsUseTheirKeysLimitsAndPaths) {
  testsupport::CurrentFolderScope folder;
  TestLoaderHost host;
  host.PutString("Ticker", "Url", "http://ini.example/gfl.ini");
  host.Serve("http://ini.example/gfl.ini",
             "[Glimmerfall]\nProgrammlogo=http://h/logo.png\nSchneeflocke=http://h/f.png\n"
             "[BilderInfo]\nBild3=Ein Bild\n[Desktopuhr]\nSekundenzeiger=http://h/s.png\n");
  host.PutInt("Download", "Programmlogo", 1);
  host.PutInt("Download", "Desktopuhr Sekundenzeiger", 1);
  host.Serve("http://h/logo.png", "L");
  ticker::NewsLoader loader(host);
  loader.LoadTickerIni();
  // The INI, the clock hand and the logo. Schneeflocke is not enabled, so its address is not
  // fetched.
  ASSERT_EQ(host.downloads.size(), 3u);
  // The hand comes before the logo although the INI lists it last, since "Desktopuhr" sorts before
  // "Glimmerfall".
  EXPECT_EQ(host.downloads[1].url, "http://h/s.png");
  EXPECT_EQ(host.downloads[1].bodyLimit, 150000);
  EXPECT_EQ(host.downloads[2].url, "http://h/logo.png");
  // The picture mark is set for both images and not for the INI.
  for (const auto& d : host.downloads) EXPECT_EQ(d.picture, d.url != "http://ini.example/gfl.ini") << d.url;
  // Stored also when the download failed (404) or was not enabled.
  EXPECT_EQ(host.GetString("DownloadPath", "Sekundenzeiger", ""), TempPath("s.png"));
  EXPECT_EQ(host.GetString("DownloadPath", "Schneeflocke", ""), TempPath("f.png"));
  // Texts from [BilderInfo] are copied into the host's settings; they are not treated as
  // addresses.
  EXPECT_EQ(host.GetString("BilderInfo", "Bild3", ""), "Ein Bild");
}

}  // namespace
