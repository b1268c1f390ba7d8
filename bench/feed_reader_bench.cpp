// The feed reader on a 25 000-byte and a 300 KB feed, against libxml2's reader and expat cutting
// the same titles and links out; and on hostile texts of growing size, to show linear time.
#include <benchmark/benchmark.h>

#include <string>

#include "feed_bench_support.h"
#include "ticker/core/extract_items.h"
#include "ticker/core/feed_reader.h"

namespace {

int ItemsFor(std::size_t bytes) { return bytes < 100000 ? 25 : 40; }

const std::string& Feed(std::size_t bytes) {
  static const std::string small = bench::MakeFeed(25000, ItemsFor(25000));
  static const std::string large = bench::MakeFeed(300000, ItemsFor(300000));
  return bytes < 100000 ? small : large;
}

template <typename Read>
void Run(benchmark::State& state, Read read) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string& feed = Feed(bytes);
  std::size_t found = 0;
  for (auto _ : state) {
    found = read(feed);
    benchmark::ClobberMemory();
  }
  if (found != static_cast<std::size_t>(ItemsFor(bytes))) state.SkipWithError("not every item found");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}

void BM_FeedReader(benchmark::State& state) {
  Run(state, [](const std::string& feed) {
    auto entries = ticker::ReadFeed(feed, "", "https://www.harzer-bote.example/rss");
    benchmark::DoNotOptimize(entries.data());
    return entries.size();
  });
}
BENCHMARK(BM_FeedReader)->Arg(25000)->Arg(300000)->Unit(benchmark::kMicrosecond);

// The whole own-source path: reader, blanks, the item list.
void BM_ExtractItemsOwnSource(benchmark::State& state) {
  const ticker::IniSection section = {{"quelle", "Harzer-Bote"}, {"url", "https://www.harzer-bote.example/rss"}};
  const ticker::NewsItemList known;
  Run(state, [&](const std::string& feed) {
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(feed, section, known, items, newCount, 1766044800);
    return items.Size();
  });
}
BENCHMARK(BM_ExtractItemsOwnSource)->Arg(25000)->Arg(300000)->Unit(benchmark::kMicrosecond);

void BM_FeedLibXml2Reader(benchmark::State& state) {
  Run(state, [](const std::string& feed) { return bench::WithXmlReader(feed).size(); });
}
BENCHMARK(BM_FeedLibXml2Reader)->Arg(25000)->Arg(300000)->Unit(benchmark::kMicrosecond);

void BM_FeedExpat(benchmark::State& state) {
  Run(state, [](const std::string& feed) { return bench::WithExpat(feed).size(); });
}
BENCHMARK(BM_FeedExpat)->Arg(25000)->Arg(300000)->Unit(benchmark::kMicrosecond);

// Texts built to slow a reader down: elements nested far too deep, end tags that close nothing,
// endless references in a title, items that never close, a tag with an open quote, namespace
// declarations by the hundred.
std::string Hostile(int kind, std::size_t size) {
  std::string text = "<rss><channel><item><title>";
  const char* unit = "";
  switch (kind) {
    case 0: text = "<item>"; unit = "<a>"; break;
    case 1: unit = "</b>"; break;
    case 2: unit = "&#99999999999;&amp;&bogus;&"; break;
    case 3: text.clear(); unit = "<item><title>x<link>"; break;
    case 4: text = "<item><title a=\""; unit = "x>y"; break;
    default: text.clear(); unit = "<x xmlns:a=\"http://purl.org/dc/elements/1.1/\"><a:b/></x>"; break;
  }
  while (text.size() < size) text += unit;
  return text;
}

void BM_FeedReaderHostile(benchmark::State& state) {
  const std::string text = Hostile(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    auto entries = ticker::ReadFeed(text, "", "http://n.example/");
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_FeedReaderHostile)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1 << 16, 1 << 18, 1 << 20, 1 << 21}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
