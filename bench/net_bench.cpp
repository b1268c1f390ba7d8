// Text functions over a feed-sized text, and a download from the loopback server against curl.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "../tests/native/net/current_folder.h"
#include "../tests/native/net/loopback_server.h"
#include "native_support/bsd_sockets.h"
#include "net/core/download.h"
#include "text/core/entities.h"
#include "text/core/marker_scanner.h"

namespace {

// About 25 000 bytes of RSS with the references and letters real feeds carry.
std::string FeedText() {
  std::string feed = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<rss version=\"2.0\"><channel>\n";
  for (int i = 0; feed.size() < 25000 - 300; ++i) {
    feed += "<item>\n  <title><![CDATA[Meldung " + std::to_string(i) +
            ": Gr&uuml;&szlig;e aus M&uuml;nchen &amp; K&ouml;ln]]></title>\n"
            "  <link>http://news.example/artikel.php?id=" + std::to_string(i) + "&amp;seite=1</link>\n"
            "  <description>Schnee f&auml;llt &#8222;heute&#8220; &ndash; 3&nbsp;cm &#228;hnlich wie "
            "gestern&hellip;</description>\n</item>\n";
  }
  feed += "</channel></rss>\n";
  feed.resize(25000, ' ');
  return feed;
}

void BM_DecodeEntities(benchmark::State& state) {
  const std::string feed = FeedText();
  for (auto _ : state) benchmark::DoNotOptimize(text::DecodeEntities(feed));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(feed.size()));
}
BENCHMARK(BM_DecodeEntities);

void BM_MarkerScannerItems(benchmark::State& state) {
  const std::string feed = FeedText();
  std::size_t items = 0;
  for (auto _ : state) {
    text::MarkerScanner scanner;
    std::string item;
    for (bool more = scanner.First(feed, "<ITEM>", "</ITEM>", item, true); more; more = scanner.Next(item)) {
      benchmark::DoNotOptimize(item.data());
      ++items;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(feed.size()));
  state.counters["items"] = benchmark::Counter(static_cast<double>(items) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MarkerScannerItems);

struct DownloadSetup {
  testsupport::CurrentFolderScope folder;
  testsupport::LoopbackServer server{
      testsupport::Always({"HTTP/1.0 200 OK\r\nContent-Length: 150000\r\n\r\n" + std::string(150000, 'p')})};
  std::string url = server.Url("/bild.png");
};

double DownloadOnce(const std::string& url) {
  const auto start = std::chrono::steady_clock::now();
  if (net::DownloadToFile(testsupport::BsdSockets(), "Temp/bild.png", url, "wb", 150000) != 200) return -1;
  std::remove("Temp/bild.png");  // no If-Modified-Since next time, as for curl
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall time of `curl -s -o` for `count` transfers of `url` in one curl process, per transfer.
double CurlOnce(const std::string& url, int count = 1) {
  std::vector<std::string> args{"curl", "-s"};
  for (int i = 0; i < count; ++i) {
    args.push_back("-o");
    args.push_back("Temp/curl" + std::to_string(i) + ".png");
    args.push_back(url);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp("curl", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

// Both in the same run, one after the other per iteration; "ratio" is ours / curl's wall time.
void BM_DownloadToFileVsCurl(benchmark::State& state) {
  DownloadSetup setup;
  double ours = 0, curl = 0, curlWarm = 0;
  for (auto _ : state) {
    const double a = DownloadOnce(setup.url);
    const double b = CurlOnce(setup.url);
    const double c = CurlOnce(setup.url, 10);
    if (a < 0 || b < 0 || c < 0) {
      state.SkipWithError("download failed (is curl installed?)");
      return;
    }
    ours += a;
    curl += b;
    curlWarm += c;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = benchmark::Counter(ours / n * 1000);
  state.counters["curl_ms"] = benchmark::Counter(curl / n * 1000);
  state.counters["ratio"] = benchmark::Counter(ours / curl);
  // curl's own start-up spread over ten transfers in one process.
  state.counters["curl10_ms"] = benchmark::Counter(curlWarm / n * 1000);
  state.counters["ratio10"] = benchmark::Counter(ours / curlWarm);
}
BENCHMARK(BM_DownloadToFileVsCurl)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DownloadToFile150k(benchmark::State& state) {
  DownloadSetup setup;
  for (auto _ : state)
    if (DownloadOnce(setup.url) < 0) state.SkipWithError("download failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 150000);
}
BENCHMARK(BM_DownloadToFile150k)->UseRealTime()->Unit(benchmark::kMillisecond);

// A copy with its Content-Type and ETag, as feeds come: each download replaces the copy and keeps
// both values in their files beside it. Argument 0: the same tag every time; 1: a new tag per
// download (a feed that changed), the type stays.
void BM_DownloadToFileWithTypeAndTag(benchmark::State& state) {
  testsupport::CurrentFolderScope folder;
  const bool newTags = state.range(0) != 0;
  testsupport::LoopbackServer server{[newTags](const std::string&, int index) {
    return testsupport::Reply{"HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml; charset=utf-8\r\nETag: \"5f3a-" +
                              std::to_string(newTags ? index : 0) + "\"\r\nContent-Length: 150000\r\n\r\n" +
                              std::string(150000, 'p')};
  }};
  const std::string url = server.Url("/feed.xml");
  for (auto _ : state)
    if (DownloadOnce(url) < 0) state.SkipWithError("download failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 150000);
}
BENCHMARK(BM_DownloadToFileWithTypeAndTag)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
