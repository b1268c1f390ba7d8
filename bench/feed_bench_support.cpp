/*
 * Builds a synthetic RSS feed of an exact length and cuts the title and link of its items out
 * again with two XML parsers. Both extractors follow the same small state machine: an item's start
 * tag clears the buffers, a title or link inside it selects where text goes, and the item's end
 * tag stores the pair. With libxml2 the code pulls nodes in a loop and keeps the state in locals;
 * expat pushes events into callbacks, so there the state travels in a struct. Neither reports a
 * parse error: a broken feed shows as a shorter list, which callers can detect by its size.
 */
#include "feed_bench_support.h"

#include <expat.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// Description text as articles have it: words, umlauts, the odd tag.
const std::string kPadding =
    "Die Stra\xC3\x9F" "enmeisterei meldet <i>gl\xC3\xA4nzende</i> Fahrbahnen zwischen Braunlage und "
    "Sankt Andreasberg; Fahrer sollten \xE2\x80\x9Evorsichtig\xE2\x80\x9C sein. ";

}  // namespace

// Works in two passes: the items are made without padding first, because the room left for
// descriptions is known only once their lengths are summed. Aborts if `bytes` is too small for the
// unpadded feed.
std::string MakeFeed(std::size_t bytes, int count) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<channel>\n"
      "<title>Harzer Bote \xE2\x80\x93 Nachrichten</title>\n<link>https://www.harzer-bote.example/</link>\n"
      "<description>Aktuelle Meldungen aus der Region</description>\n<language>de-de</language>\n";
  const std::string tail = "</channel>\n</rss>\n";
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", 12345 + i);
    std::string item = "<item>\n<title>";
    // Even items carry their title in CDATA, odd ones with entity and character references, so a
    // parser has to handle both forms.
    if (i % 2 == 0) {
      item += "<![CDATA[Meldung " + std::string(number) + ": R\xC3\xA4umdienste in G\xC3\xB6ttingen unterwegs]]>";
    } else {
      item += "Meldung " + std::string(number) + ": Stra\xC3\x9F" "en &amp; Wege &quot;glatt&quot; &#228;u\xC3\x9F" "erst";
    }
    item += "</title>\n<link>https://www.harzer-bote.example/region/meldung-" + std::string(number) +
            ".html?ref=rss&amp;src=feed</link>\n<description><![CDATA[<p>Seit den fr\xC3\xBChen Morgenstunden "
            "sind <b>alle</b> Fahrzeuge im Einsatz.</p>";
    // The item ends inside an open CDATA section. The padding goes there, so its tags remain text,
    // and itemTail closes the section.
    items.push_back(std::move(item));
  }
  const std::string itemTail = "]]></description>\n<pubDate>Fri, 18 Dec 2026 07:12:00 +0100</pubDate>\n"
                               "<guid isPermaLink=\"false\">hb-guid</guid>\n</item>\n";
  std::size_t used = head.size() + tail.size();
  for (const std::string& item : items) used += item.size() + itemTail.size();
  if (used > bytes) std::abort();
  // Spread the rest over the descriptions.
  std::size_t rest = bytes - used;
  std::string feed = head;
  for (int i = 0; i < count; ++i) {
    // Dividing by the items still to come uses up the remainder exactly: 100 bytes over 3 items
    // give 33, 33 and 34.
    std::size_t pad = rest / (count - i);
    rest -= pad;
    std::string text;
    while (text.size() < pad) text += kPadding;
    text.resize(pad);
    feed += items[i] + text + itemTail;
  }
  feed += tail;
  // Also catches a count of 0, where there is no description to take the padding.
  if (feed.size() != bytes) std::abort();
  return feed;
}

TitleLinks WithXmlReader(const std::string& feed) {
  TitleLinks out;
  // The length is passed as an int, so a feed must stay below 2 GB. The options forbid network
  // access and keep messages off the output.
  xmlTextReaderPtr reader = xmlReaderForMemory(feed.data(), static_cast<int>(feed.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader == nullptr) return out;
  bool inItem = false;
  // Where text goes at the moment; null means that it is ignored, as for descriptions and dates.
  std::string* field = nullptr;
  std::string title, link;
  // 1 means that a node was read; the end of the text and an error both stop the loop, and the
  // items found so far are kept.
  while (xmlTextReaderRead(reader) == 1) {
    const int type = xmlTextReaderNodeType(reader);
    const char* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
    if (type == XML_READER_TYPE_ELEMENT) {
      // The inItem test in the branches below keeps out the channel's own title and link, which
      // stand before the first item.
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
      // Any end tag stops the collecting, so the line breaks between elements do not get into a
      // title or link.
      field = nullptr;
    }
  }
  xmlFreeTextReader(reader);
  return out;
}

// The callbacks are captureless lambdas passed as C function pointers, so what they share has to
// come through the user data pointer.
struct ExpatState {
  TitleLinks out;
  bool inItem = false;
  // Points to title or link of this same object, so the state must not be copied or moved during a
  // parse.
  std::string* field = nullptr;
  std::string title, link;
};

TitleLinks WithExpat(const std::string& feed) {
  ExpatState state;
  // Without namespace handling expat reports names with their prefix: "dc:title" would not match
  // "title" here, while the reader above compares local names only.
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
    // Expat may hand over one text in several pieces, for instance around "&amp;", and without a
    // terminating zero; hence append with a length.
    auto* s = static_cast<ExpatState*>(data);
    if (s->field != nullptr) s->field->append(text, static_cast<std::size_t>(length));
  });
  // The 1 marks this as the final piece, so the whole feed is parsed in this one call, while
  // `state` is alive.
  XML_Parse(parser, feed.data(), static_cast<int>(feed.size()), 1);
  XML_ParserFree(parser);
  // A member is not moved implicitly on return; without std::move the whole list would be copied.
  return std::move(state.out);
}

}  // namespace bench
