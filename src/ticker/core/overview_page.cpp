#include "ticker/core/overview_page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "text/core/url_form.h"
#include "text/core/web_address.h"

namespace ticker {

namespace {

constexpr const char* kHead =
    "<style><!-- body,td,a,p,.h{font-family:tahoma,arial,sans-serif; font-size:14px;}a {color:#aa00aa; "
    "text-decoration:none; }a:hover {color:#FF6500; text-decoration:underline;  }a:active {text-decoration:none; "
    "}.b1{font-size: 10px;}//--></style><h3>NEWS  - ÜBERSICHT</h3><table Width=100%>";

// The time cell's two texts; most items of a build share their first-seen time, so the last
// one is kept.
class TimeTexts {
 public:
  void Format(std::int32_t seconds) {
    if (valid_ && seconds == seconds_) return;
    seconds_ = seconds;
    valid_ = true;
    long_.clear();
    short_.clear();
    const std::time_t t = seconds;
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &t) != 0) return;
#else
    if (localtime_r(&t, &local) == nullptr) return;
#endif
    char out[128];
    long_.assign(out, std::strftime(out, sizeof out, "%a, %d %b %Y %H:%M:%S", &local));
    short_.assign(out, std::strftime(out, sizeof out, "%H:%M:%S", &local));
  }
  const std::string& Long() const { return long_; }
  const std::string& Short() const { return short_; }

 private:
  std::int32_t seconds_ = 0;
  bool valid_ = false;
  std::string long_;
  std::string short_;
};

}  // namespace

std::string OverviewFileName(const std::string& programName) { return "Ticker_News_" + programName + ".htm"; }

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Most bytes are none of the four; one test sorts them out.
    if (c > '>' || (c != '&' && c != '<' && c != '>' && c != '"')) continue;
    const char* reference = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
    out.append(text, plain, i - plain);
    out += reference;
    plain = i + 1;
  }
  out.append(text, plain, std::string::npos);
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  AppendEscaped(out, text);
  return out;
}

NewsItemList NewestFirst(NewsItemList&& items) {
  // The keys compare as text, exactly as a map of "%d %06d" keys would order them; each is
  // formed once into a fixed buffer.
  struct Key {
    char text[32];
    std::size_t size;
    std::size_t position;
  };
  std::vector<Key> keys(items.Size());
  for (std::size_t i = 0; i < items.Size(); ++i) {
    Key& key = keys[i];
    char* end = std::to_chars(key.text, key.text + 12, items[i].firstSeen).ptr;
    *end++ = ' ';
    char digits[20];
    const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, i).ptr - digits);
    for (std::size_t pad = count; pad < 6; ++pad) *end++ = '0';
    std::memcpy(end, digits, count);
    key.size = static_cast<std::size_t>(end + count - key.text);
    key.position = i;
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    const int order = std::memcmp(a.text, b.text, a.size < b.size ? a.size : b.size);
    return order != 0 ? order > 0 : a.size > b.size;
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
  const std::string image = "<img src=\"" + HtmlEscape(options.picture) + "\" border=0 width=16 height=16>";
  const std::string search = options.searchBase + "cgi-bin/suche.pl?suche=";
  const std::string program = "&Program=" + text::UrlFormEncode(options.programName);
  for (const NewsItem& item : sorted) {
    const bool marked = options.maxPerSource != 0 && item.index < options.maxPerSource;
    page += "<tr><td>";
    page += marked ? "*" : "&nbsp;";
    page += "</td><td><b class=b1>";
    AppendEscaped(page, item.source);
    page += "</td><td><font color=88888 title=\"";
    time.Format(item.firstSeen);
    page += time.Long();
    page += "\">";
    page += time.Short();
    page += "</font></td><td><a href=\"";
    if (text::IsWebAddress(item.link))
      AppendEscaped(page, item.link);
    else
      page += '#';
    page += "\" title=\"";
    AppendEscaped(page, item.title);
    page += "\">";
    AppendEscaped(page, item.title);
    page += "</a></td><td><a href=";
    page += search;
    text::AppendUrlFormEncoded(page, item.title.data(), item.title.size());
    page += program;
    page += '>';
    page += image;
    page += "</a></td></tr>\r\n";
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
