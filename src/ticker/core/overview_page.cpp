#include "ticker/core/overview_page.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "system/core/local_time.h"
#include "text/core/charset.h"
#include "text/core/url_form.h"
#include "text/core/web_address.h"

namespace ticker {

namespace {

// UTF-8, as the items are: "Ü" is written as its two bytes.
constexpr const char* kHead =
    "<meta charset=\"utf-8\"><style><!-- body,td,a,p,.h{font-family:tahoma,arial,sans-serif; font-size:14px;}a {color:#aa00aa; "
    "text-decoration:none; }a:hover {color:#FF6500; text-decoration:underline;  }a:active {text-decoration:none; "
    "}.b1{font-size: 10px;}//--></style><h3>NEWS  - \xC3\x9C" "BERSICHT</h3><table Width=100%>";

// The time cell from the title's opening quote to the link's: most items of a build share
// their first-seen time, so the last one is kept, and most of the rest their day, whose part of
// the long text ("%a, %d %b %Y ") is kept too. "%H:%M:%S" is two digits each in every locale.
class TimeTexts {
 public:
  const std::string& Cell(std::int32_t seconds) {
    if (valid_ && seconds == seconds_) return cell_;
    seconds_ = seconds;
    valid_ = true;
    cell_.clear();
    const std::time_t t = seconds;
    std::tm local{};
    const bool known = sys::LocalTime(t, local);
    if (!known) {
      cell_ = std::string("\">") + kCellEnd;
      return cell_;
    }
    if (!dayValid_ || local.tm_year != year_ || local.tm_yday != yearDay_) {
      char out[128];
      day_.assign(out, std::strftime(out, sizeof out, "%a, %d %b %Y ", &local));
      year_ = local.tm_year;
      yearDay_ = local.tm_yday;
      dayValid_ = true;
    }
    char clock[8];
    const int parts[3] = {local.tm_hour, local.tm_min, local.tm_sec};
    for (int i = 0; i < 3; ++i) {
      clock[i * 3] = static_cast<char>('0' + parts[i] / 10 % 10);
      clock[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
      if (i < 2) clock[i * 3 + 2] = ':';
    }
    cell_ += day_;
    cell_.append(clock, 8);
    cell_ += "\">";
    cell_.append(clock, 8);
    cell_ += kCellEnd;
    return cell_;
  }

 private:
  static constexpr const char* kCellEnd = "</font></td><td><a href=\"";
  std::int32_t seconds_ = 0;
  bool valid_ = false;
  std::string cell_;
  int year_ = 0;
  int yearDay_ = 0;
  bool dayValid_ = false;
  std::string day_;
};

}  // namespace

std::string OverviewFileName(const std::string& programName) { return "Ticker_News_" + programName + ".htm"; }

namespace {

// The reference for each of the four bytes that need one, empty for every other byte.
struct EscapeTable {
  const char* reference[256] = {};
  std::uint8_t size[256] = {};
  constexpr EscapeTable() {
    reference['&'] = "&amp;";
    size['&'] = 5;
    reference['<'] = "&lt;";
    size['<'] = 4;
    reference['>'] = "&gt;";
    size['>'] = 4;
    reference['"'] = "&quot;";
    size['"'] = 6;
  }
};
constexpr EscapeTable kEscapes;

void AppendEscaped(std::string& out, const std::string& text) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kEscapes.size[c] == 0) continue;
    out.append(text, plain, i - plain);
    out.append(kEscapes.reference[c], kEscapes.size[c]);
    plain = i + 1;
  }
  out.append(text, plain, std::string::npos);
}

bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Writes a row's pieces into room made for their longest form, then cuts the page to what was
// written: a page holds thousands of small pieces, and appending each one costs more than it.
class RowWriter {
 public:
  RowWriter(std::string& page, std::size_t most) : page_(page), start_(page.size()) {
    page_.resize(start_ + most);
    at_ = &page_[start_];
  }
  ~RowWriter() { page_.resize(static_cast<std::size_t>(at_ - page_.data())); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  // Escaped, at most 6 bytes for each byte of `text`; returns what was written.
  std::string_view PutEscaped(std::string_view text) {
    char* const first = at_;
    for (char ch : text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (kEscapes.size[c] == 0) {
        *at_++ = ch;
      } else {
        std::memcpy(at_, kEscapes.reference[c], kEscapes.size[c]);
        at_ += kEscapes.size[c];
      }
    }
    return std::string_view(first, static_cast<std::size_t>(at_ - first));
  }

 private:
  std::string& page_;
  std::size_t start_;
  char* at_;
};

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  AppendEscaped(out, text);
  return out;
}

NewsItemList NewestFirst(NewsItemList&& items) {
  // The keys compare as text, exactly as a map of "%d %06d" keys would order them. Each is
  // formed once, padded with zeros (which no key holds, so a shorter key that is the start of a
  // longer one still comes first) and compared as three big-endian words.
  struct Key {
    std::uint64_t words[3];
    std::size_t position;
  };
  std::vector<Key> keys(items.Size());
  for (std::size_t i = 0; i < items.Size(); ++i) {
    unsigned char text[24] = {};
    char* const begin = reinterpret_cast<char*>(text);
    char* end = std::to_chars(begin, begin + 11, items[i].firstSeen).ptr;
    *end++ = ' ';
    char digits[12];
    const std::size_t count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(i)).ptr - digits);
    for (std::size_t pad = count; pad < 6; ++pad) *end++ = '0';
    std::memcpy(end, digits, count);
    Key& key = keys[i];
    for (int w = 0; w < 3; ++w) {
      std::uint64_t word = 0;
      for (int b = 0; b < 8; ++b) word = word << 8 | text[w * 8 + b];
      key.words[w] = word;
    }
    key.position = i;
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.words[0] != b.words[0]) return a.words[0] > b.words[0];
    if (a.words[1] != b.words[1]) return a.words[1] > b.words[1];
    return a.words[2] > b.words[2];
  });
  std::vector<std::size_t> positions;
  positions.reserve(keys.size());
  for (const Key& key : keys) positions.push_back(key.position);
  NewsItemList sorted = std::move(items);
  sorted.Reorder(positions);
  return sorted;
}

std::string OverviewPage(const NewsItemList& sorted, const OverviewOptions& options) {
  std::string page = kHead;
  page.reserve(sorted.Size() * 640 + 512);
  TimeTexts time;
  // The fixed pieces of a row, joined once.
  const std::string markedStart = "<tr><td>*</td><td><b class=b1>";
  const std::string plainStart = "<tr><td>&nbsp;</td><td><b class=b1>";
  constexpr std::string_view kTimeStart = "</td><td><font color=88888 title=\"";
  constexpr std::string_view kTitleStart = "\" title=\"";
  constexpr std::string_view kTitleEnd = "\">";
  const std::string searchStart = "</a></td><td><a href=" + options.searchBase + "cgi-bin/suche.pl?suche=";
  const std::string rowEnd = "&Program=" + text::UrlFormEncode(options.programName) + ">" + "<img src=\"" +
                             HtmlEscape(text::Utf8From1252(options.picture)) + "\" border=0 width=16 height=16>" + "</a></td></tr>\r\n";
  std::string searched;  // a title's 1252 form, for the search; kept to spare a buffer per row
  for (const NewsItem& item : sorted) {
    const bool marked = options.maxPerSource != 0 && item.index < options.maxPerSource;
    const std::string& cell = time.Cell(item.firstSeen);
    {
      RowWriter row(page, plainStart.size() + kTimeStart.size() + cell.size() + kTitleStart.size() +
                              kTitleEnd.size() + searchStart.size() + 1 +
                              6 * (item.source.size() + item.link.size() + 2 * item.title.size()));
      row.Put(marked ? markedStart : plainStart);
      row.PutEscaped(item.source);
      row.Put(kTimeStart);
      row.Put(cell);
      if (text::IsWebAddress(item.link))
        row.PutEscaped(item.link);
      else
        row.Put("#");
      row.Put(kTitleStart);
      const std::string_view title = row.PutEscaped(item.title);
      row.Put(kTitleEnd);
      row.Put(title);
      row.Put(searchStart);
    }
    // The search takes Windows-1252, as it always has.
    if (IsAscii(item.title)) {
      text::AppendUrlFormEncoded(page, item.title.data(), item.title.size());
    } else {
      searched.clear();
      text::AppendBestFit1252FromUtf8(searched, item.title);
      text::AppendUrlFormEncoded(page, searched.data(), searched.size());
    }
    page += rowEnd;
  }
  page += "</table>";
  return page;
}

NewsItemList LimitPerSource(const NewsItemList& sorted, int maxPerSource) {
  NewsItemList kept = sorted;
  if (maxPerSource != 0) kept.RemoveIf([maxPerSource](const NewsItem& item) { return item.index > maxPerSource; });
  return kept;
}

}  // namespace ticker
