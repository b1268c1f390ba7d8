// NewsLoader::BuildNews over 20 local copies of 25 000 bytes (50 items each) with a known-news
// file of 1000 lines, against ExtractItems alone over the same copies: the difference is the
// build's own work (reading the copies, ordering, overview page, known-news file).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../tests/native/ticker/loader_fixture.h"
#include "ticker/core/extract_items.h"
#include "ticker/core/file_names.h"
#include "ticker/core/known_news.h"
#include "ticker/core/news_loader.h"

namespace {

// Times two routes over the same generated feeds. A Fixture makes 20 feed texts, writes them to
// files together with an ini copy, and keeps the texts, their sections and the known headlines in
// memory. BM_BuildNews lets a NewsLoader work from the files, while BM_ExtractItemsAlone passes
// the texts in memory straight to ExtractItems. Both construct their Fixture before the timed
// loop, so its cost is not measured.
constexpr int kSources = 20;
constexpr int kItems = 50;
constexpr std::size_t kCopyBytes = 25000;

// The two numbers make every headline distinct, which Fixture relies on when it indexes the
// extracted list. In the literal, the u after \xA4 ends the hex escape; a letter from a to f there
// would be read as part of it.
std::string Title(int source, int item) {
  char text[96];
  std::snprintf(text, sizeof text, "Quelle %02d meldet: R\xC3\xA4umdienst Nummer %03d ist &amp; bleibt unterwegs",
                source, item);
  return text;
}

std::string Copy(int source) {
  const std::string head = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Q</title>\n";
  std::size_t used = head.size() + std::string("</channel></rss>").size();
  for (int i = 0; i < kItems; ++i)
    used += std::string("<item><title><![CDATA[]]></title><link>https://q.example/meldung-.html</link>"
                        "<description></description></item>\n").size() +
            Title(source, i).size() + std::to_string(source).size() + std::to_string(i).size();
  // Spreads the bytes left over evenly across the descriptions. For source 0 the fixed text,
  // titles and numbers take 9172 bytes, so pad is 15828 / 50 = 316 and 28 bytes remain, which the
  // resize below fills with spaces after the closing tag. The fixed text measured above must match
  // the pieces joined below, and used must stay under kCopyBytes because the subtraction is
  // unsigned.
  const std::size_t pad = (kCopyBytes - used) / kItems;
  std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Q</title>\n";
  for (int i = 0; i < kItems; ++i)
    feed += "<item><title><![CDATA[" + Title(source, i) + "]]></title><link>https://q" + std::to_string(source) +
            ".example/meldung-" + std::to_string(i) + ".html</link><description>" + std::string(pad, 'x') +
            "</description></item>\n";
  feed += "</channel></rss>";
  feed.resize(kCopyBytes, ' ');
  return feed;
}

struct Fixture {
  Fixture() {
    std::string ini;
    for (int s = 0; s < kSources; ++s) {
      const std::string name = "Q" + std::to_string(s);
      ini += "[News-" + name + "]\nurl=http://q/\n";
      contents.push_back(Copy(s));
      testsupport::WriteFile(ticker::TempPath(name + ".txt"), contents.back());
      host.PutInt("Download", "News-" + name, 1);
      ticker::IniSection section{{"quelle", name}};
      sections.push_back(section);
    }
    testsupport::WriteFile(ticker::kIniCopy, ini);
    // 1000 known lines: half of them headlines of the copies, the rest older ones.
    ticker::NewsItemList all;
    int count = 0;
    for (int s = 0; s < kSources; ++s) ticker::ExtractItems(contents[s], sections[s], {}, all, count, 1766000000);
    ticker::NewsItemList known;
    for (int i = 0; i < 1000; ++i) {
      ticker::NewsItem item;
      // Takes every second extracted headline: i = 499 reads index 998, so the list needs at least
      // 999 entries.
      item.title = i < 500 ? all[static_cast<std::size_t>(i) * 2].title : "Alte Meldung " + std::to_string(i);
      item.link = "https://alt.example/" + std::to_string(i);
      item.source = "Alt";
      item.firstSeen = 1766000000 + i;
      known.Append(item);
    }
    knownText = ticker::FormatKnownNews(known);
    // The local list hides the member, hence this->. The member is parsed back from the text, so
    // both benchmarks start from the same known-news text.
    this->known = ticker::ParseKnownNews(knownText);
  }
  // Declared first, so it is constructed before the other members and destroyed after them.
  testsupport::CurrentFolderScope folder;
  testsupport::TestLoaderHost host;
  std::vector<std::string> contents;
  std::vector<ticker::IniSection> sections;
  std::string knownText;
  ticker::NewsItemList known;
};

void BM_BuildNews(benchmark::State& state) {
  Fixture f;
  std::size_t items = 0;
  for (auto _ : state) {
    // Every build starts from the same known-news file.
    state.PauseTiming();
    testsupport::WriteFile(ticker::kKnownNewsFile, f.knownText);
    state.ResumeTiming();
    // A new loader for each pass, so its construction and destruction are part of the measured
    // time.
    ticker::NewsLoader loader(f.host, 0);
    loader.BuildNews();
    items = loader.items.Size();
    benchmark::DoNotOptimize(loader.items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildNews)->Unit(benchmark::kMillisecond);

void BM_ExtractItemsAlone(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    ticker::NewsItemList items;
    int newCount = 0;
    for (int s = 0; s < kSources; ++s) ticker::ExtractItems(f.contents[s], f.sections[s], f.known, items, newCount, 0);
    benchmark::DoNotOptimize(items);
  }
}
BENCHMARK(BM_ExtractItemsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
