// ExtractItems with markers on a typical feed (25 000 bytes, 50 items) against cutting the same titles and
// links out with real XML parsers; and on hostile texts of growing size, to show linear time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "feed_bench_support.h"
#include "ticker/core/extract_items.h"

namespace {

constexpr std::size_t kFeedBytes = 25000;
constexpr int kFeedItems = 50;

// Built on the first call and kept, so that the three parsers get the same bytes and no loop pays
// for making them.
const std::string& Feed() {
  static const std::string feed = bench::MakeFeed(kFeedBytes, kFeedItems);
  return feed;
}

void BM_ExtractItemsFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  // Markers of its own: this measures the marker cutting.
  const ticker::IniSection section = {{"quelle", "Harzer-Bote"}, {"item_start", "<item>"}};
  // Stays empty, so no item of the feed is known from an earlier pass.
  const ticker::NewsItemList known;
  std::size_t found = 0;
  for (auto _ : state) {
    // A fresh list per iteration keeps results from piling up; making and freeing it is part of
    // the measured time.
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(feed, section, known, items, newCount, 1766044800);
    found = items.Size();
    benchmark::DoNotOptimize(items);
  }
  // Checks the last iteration's count, so that a pass which drops items is reported as an error
  // and not as a good time.
  if (found != kFeedItems) state.SkipWithError("ExtractItems did not find every item");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(BM_ExtractItemsFeed)->Unit(benchmark::kMicrosecond);

void BM_LibXml2ReaderFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  std::size_t found = 0;
  for (auto _ : state) {
    // The XML reader is created and freed inside this call, so its set-up is part of the figure.
    bench::TitleLinks items = bench::WithXmlReader(feed);
    found = items.size();
    benchmark::DoNotOptimize(items);
  }
  if (found != kFeedItems) state.SkipWithError("xmlReader did not find every item");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(BM_LibXml2ReaderFeed)->Unit(benchmark::kMicrosecond);

void BM_ExpatFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  std::size_t found = 0;
  for (auto _ : state) {
    // Here too the parser is created and freed in each iteration.
    bench::TitleLinks items = bench::WithExpat(feed);
    found = items.size();
    benchmark::DoNotOptimize(items);
  }
  if (found != kFeedItems) state.SkipWithError("expat did not find every item");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(BM_ExpatFeed)->Unit(benchmark::kMicrosecond);

// Hostile texts: a headline of nothing but CDATA ends and entity starts, and start markers
// without an end. Each must grow linearly with its size.
std::string Hostile(int kind, std::size_t size) {
  // Whole units are appended until the size is reached, so the text runs slightly over. Kind 0 at
  // 16384: 13 bytes of opening tags, 1092 units of 15 and 15 bytes of closing tags make 16408.
  std::string text;
  switch (kind) {
    case 0:
      text = "<item><title>";
      while (text.size() < size) text += "]]><![CDATA[&&#";
      text += "</title></item>";
      break;
    case 1:
      while (text.size() < size) text += "<item><title>";
      break;
    // Many small, complete items, whose titles hold a two-byte UTF-8 letter, a plus sign and a
    // quote: here the number of items grows with the size.
    default:
      while (text.size() < size) text += "<item><title>\xC3\xA4+\"</title><link>x</link></item>";
      break;
  }
  return text;
}

void BM_ExtractItemsHostile(benchmark::State& state) {
  const std::string text = Hostile(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  const ticker::IniSection section = {{"quelle", "Q"}, {"item_start", "<item>"}};
  const ticker::NewsItemList known;
  for (auto _ : state) {
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(text, section, known, items, newCount, 1766044800);
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  // The fit uses the requested size; the real text is longer by less than one unit and the closing
  // tags, too little to bend the curve.
  state.SetComplexityN(state.range(1));
}
// Registered once per kind because the complexity fit takes in all runs of one registration; three
// kinds in one would blur into a single curve. The sizes are 16384, 65536, 262144 and 1048576.
BENCHMARK(BM_ExtractItemsHostile)
    ->ArgsProduct({{0}, benchmark::CreateRange(1 << 14, 1 << 20, 4)})
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ExtractItemsHostile)
    ->ArgsProduct({{1}, benchmark::CreateRange(1 << 14, 1 << 20, 4)})
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ExtractItemsHostile)
    ->ArgsProduct({{2}, benchmark::CreateRange(1 << 14, 1 << 20, 4)})
    ->Complexity(benchmark::oN);

}  // namespace
