// ExtractItems on a typical feed (25 000 bytes, 50 items) against cutting the same titles and
// links out with real XML parsers; and on hostile texts of growing size, to show linear time.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ticker/core/extract_items.h"

namespace {

constexpr std::size_t kFeedBytes = 25000;
constexpr int kFeedItems = 50;

// An RSS 2.0 feed in UTF-8 as news sites write it, padded to exactly kFeedBytes.
std::string MakeFeed() {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<channel>\n"
      "<title>Harzer Bote \xE2\x80\x93 Nachrichten</title>\n<link>https://www.harzer-bote.example/</link>\n"
      "<description>Aktuelle Meldungen aus der Region</description>\n<language>de-de</language>\n";
  const std::string tail = "</channel>\n</rss>\n";
  std::vector<std::string> items;
  for (int i = 0; i < kFeedItems; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", 12345 + i);
    std::string item = "<item>\n<title>";
    if (i % 2 == 0) {
      item += "<![CDATA[Meldung " + std::string(number) + ": R\xC3\xA4umdienste in G\xC3\xB6ttingen unterwegs]]>";
    } else {
      item += "Meldung " + std::string(number) + ": Stra\xC3\x9F" "en &amp; Wege &quot;glatt&quot; &#228;u\xC3\x9F" "erst";
    }
    item += "</title>\n<link>https://www.harzer-bote.example/region/meldung-" + std::string(number) +
            ".html?ref=rss&amp;src=feed</link>\n<description><![CDATA[<p>Seit den fr\xC3\xBChen Morgenstunden "
            "sind <b>alle</b> Fahrzeuge im Einsatz.</p>";
    items.push_back(std::move(item));
  }
  const std::string itemTail = "]]></description>\n<pubDate>Fri, 18 Dec 2026 07:12:00 +0100</pubDate>\n"
                               "<guid isPermaLink=\"false\">hb-guid</guid>\n</item>\n";
  std::size_t used = head.size() + tail.size();
  for (const std::string& item : items) used += item.size() + itemTail.size();
  if (used > kFeedBytes) std::abort();
  // Spread the rest over the descriptions.
  std::size_t rest = kFeedBytes - used;
  std::string feed = head;
  for (int i = 0; i < kFeedItems; ++i) {
    std::size_t pad = rest / (kFeedItems - i);
    rest -= pad;
    feed += items[i] + std::string(pad, 'x') + itemTail;
  }
  feed += tail;
  if (feed.size() != kFeedBytes) std::abort();
  return feed;
}

const std::string& Feed() {
  static const std::string feed = MakeFeed();
  return feed;
}

using TitleLinks = std::vector<std::pair<std::string, std::string>>;

TitleLinks WithXmlReader(const std::string& feed) {
  TitleLinks out;
  xmlTextReaderPtr reader = xmlReaderForMemory(feed.data(), static_cast<int>(feed.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader == nullptr) return out;
  bool inItem = false;
  std::string* field = nullptr;
  std::string title, link;
  while (xmlTextReaderRead(reader) == 1) {
    const int type = xmlTextReaderNodeType(reader);
    const char* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
    if (type == XML_READER_TYPE_ELEMENT) {
      if (std::strcmp(name, "item") == 0) {
        inItem = true;
        title.clear();
        link.clear();
      } else if (inItem && std::strcmp(name, "title") == 0) {
        field = &title;
      } else if (inItem && std::strcmp(name, "link") == 0) {
        field = &link;
      }
    } else if ((type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) && field != nullptr) {
      *field += reinterpret_cast<const char*>(xmlTextReaderConstValue(reader));
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      if (std::strcmp(name, "item") == 0) {
        out.emplace_back(title, link);
        inItem = false;
      }
      field = nullptr;
    }
  }
  xmlFreeTextReader(reader);
  return out;
}

struct ExpatState {
  TitleLinks out;
  bool inItem = false;
  std::string* field = nullptr;
  std::string title, link;
};

TitleLinks WithExpat(const std::string& feed) {
  ExpatState state;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char**) {
        auto* s = static_cast<ExpatState*>(data);
        if (std::strcmp(name, "item") == 0) {
          s->inItem = true;
          s->title.clear();
          s->link.clear();
        } else if (s->inItem && std::strcmp(name, "title") == 0) {
          s->field = &s->title;
        } else if (s->inItem && std::strcmp(name, "link") == 0) {
          s->field = &s->link;
        }
      },
      [](void* data, const XML_Char* name) {
        auto* s = static_cast<ExpatState*>(data);
        if (std::strcmp(name, "item") == 0) {
          s->out.emplace_back(s->title, s->link);
          s->inItem = false;
        }
        s->field = nullptr;
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* s = static_cast<ExpatState*>(data);
    if (s->field != nullptr) s->field->append(text, static_cast<std::size_t>(length));
  });
  XML_Parse(parser, feed.data(), static_cast<int>(feed.size()), 1);
  XML_ParserFree(parser);
  return std::move(state.out);
}

void BM_ExtractItemsFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  const ticker::IniSection section = {{"quelle", "Harzer-Bote"}};
  const ticker::NewsItemList known;
  std::size_t found = 0;
  for (auto _ : state) {
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(feed, section, known, items, newCount, 1766044800);
    found = items.Size();
    benchmark::DoNotOptimize(items);
  }
  if (found != kFeedItems) state.SkipWithError("ExtractItems did not find every item");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(BM_ExtractItemsFeed)->Unit(benchmark::kMicrosecond);

void BM_LibXml2ReaderFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  std::size_t found = 0;
  for (auto _ : state) {
    TitleLinks items = WithXmlReader(feed);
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
    TitleLinks items = WithExpat(feed);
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
    default:
      while (text.size() < size) text += "<item><title>\xC3\xA4+\"</title><link>x</link></item>";
      break;
  }
  return text;
}

void BM_ExtractItemsHostile(benchmark::State& state) {
  const std::string text = Hostile(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  const ticker::IniSection section = {{"quelle", "Q"}};
  const ticker::NewsItemList known;
  for (auto _ : state) {
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(text, section, known, items, newCount, 1766044800);
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(1));
}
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
