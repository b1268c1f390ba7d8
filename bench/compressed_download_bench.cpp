// A 2 MB feed over the loopback server, downloaded as it is and gzip-compressed: what decoding
// costs against the plain download of the same feed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../tests/native/net/compressed_bodies.h"
#include "../tests/native/net/current_folder.h"
#include "../tests/native/net/loopback_server.h"
#include "native_support/bsd_sockets.h"
#include "net/core/content_decoding.h"
#include "net/core/download.h"

namespace {

constexpr std::size_t kFeedBytes = 2 * 1024 * 1024;

// RSS as news sites write it: items that differ in numbers and words, not one repeated block.
std::string BigFeed() {
  static const char* const kWords[] = {"Schnee", "Rathaus", "Verkehr", "Wetter", "Markt", "Schule", "Bahn", "Polizei"};
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>\n";
  // Stops 600 bytes early so that the last item and the closing tags still fit; the resize below
  // must cut blanks into being, not text away.
  for (unsigned i = 0; feed.size() < kFeedBytes - 600; ++i) {
    // Unsigned arithmetic scatters the numbers: i = 1 gives 7919, and i = 13 gives 102947 % 100003
    // = 2944.
    const std::string n = std::to_string(i * 7919u % 100003u);
    // The words are picked with different strides so that neighbouring items do not compress as
    // copies. For i = 9 they are Rathaus, Rathaus, Wetter and Schule, with number 71271.
    feed += "<item>\n  <title>" + std::string(kWords[i % 8]) + ": Meldung " + n + " aus " + kWords[(i / 8) % 8] +
            "</title>\n  <link>https://news.example/artikel/" + n + "?ref=rss</link>\n  <guid isPermaLink=\"false\">" +
            std::to_string(i * 2654435761u) + "</guid>\n  <pubDate>Sat, 19 Dec 2026 0" + std::to_string(i % 10) +
            ":" + std::to_string(10 + i % 50) + ":00 GMT</pubDate>\n  <description>Bericht " + n + " &#8211; " +
            kWords[(i * 3) % 8] + " und " + kWords[(i * 5) % 8] + " am " + std::to_string(1 + i % 28) +
            ". Dezember</description>\n</item>\n";
  }
  feed += "</channel></rss>\n";
  // Blanks after the root element bring the text to exactly 2097152 bytes, the count that the
  // throughput below is based on.
  feed.resize(kFeedBytes, ' ');
  return feed;
}

// The order of the members matters: packed is compressed from feed, so feed comes first. The
// server comes last and is therefore destroyed first, while the strings its handler reads are
// still alive. The handler holds `this`, so a Setup must stay where it was built.
struct Setup {
  Setup() : feed(BigFeed()), packed(testsupport::Compress(feed, testsupport::Wrapper::kGzip)) {}
  std::string feed;
  std::string packed;
  testsupport::CurrentFolderScope folder;
  testsupport::LoopbackServer server{[this](const std::string& request, int) {
    // The blank after the path makes this match "/gzip" alone, not a longer path; other requests
    // get the plain feed.
    const bool gzip = request.rfind("GET /gzip ", 0) == 0;
    const std::string& body = gzip ? packed : feed;
    return testsupport::Reply{"HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\n" +
                              std::string(gzip ? "Content-Encoding: gzip\r\n" : "") +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
  }};
};

// Gives the wall time in seconds, or -1 if the status is not 200. The clock is read before the
// file is removed, so the removal is not part of the figure.
double Download(const std::string& url) {
  const auto start = std::chrono::steady_clock::now();
  // No body limit: the whole feed either way.
  if (net::DownloadToFile(testsupport::BsdSockets(), "Temp/feed.txt", url, "wb", 0) != 200) return -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::remove("Temp/feed.txt");  // asked without a date next time
  return seconds;
}

// Both in the same run, one after the other per iteration; "ratio" is gzip / plain wall time.
void BM_GzipFeedVsPlainDownload(benchmark::State& state) {
  Setup setup;
  double plain = 0, gzip = 0;
  for (auto _ : state) {
    const double a = Download(setup.server.Url("/plain"));
    const double b = Download(setup.server.Url("/gzip"));
    // One failed transfer ends the benchmark before its -1 can enter the sums.
    if (a < 0 || b < 0) {
      state.SkipWithError("download failed");
      return;
    }
    plain += a;
    gzip += b;
  }
  const double n = static_cast<double>(state.iterations());
  // The sums are in seconds: 0.5 s over 100 iterations is shown as 5 ms.
  state.counters["plain_ms"] = benchmark::Counter(plain / n * 1000);
  state.counters["gzip_ms"] = benchmark::Counter(gzip / n * 1000);
  // A ratio of the two sums, not a mean of ratios per iteration, so one very short download cannot
  // dominate it.
  state.counters["ratio"] = benchmark::Counter(gzip / plain);
  state.counters["packed_kb"] = benchmark::Counter(static_cast<double>(setup.packed.size()) / 1024);
}
// Wall time is what counts here, since a download also waits for the server, and CPU time would
// leave that waiting out.
BENCHMARK(BM_GzipFeedVsPlainDownload)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GunzipTwoMegabyteFeed(benchmark::State& state) {
  const std::string packed = testsupport::Compress(BigFeed(), testsupport::Wrapper::kGzip);
  std::string out;
  for (auto _ : state)
    if (!net::DecodeWhole(net::ContentCoding::kGzip, packed, 0, out)) state.SkipWithError("decode failed");
  // Counts the unpacked bytes, so the rate is that of the output and not of the smaller gzip
  // input.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFeedBytes));
}
BENCHMARK(BM_GunzipTwoMegabyteFeed)->Unit(benchmark::kMillisecond);

}  // namespace
