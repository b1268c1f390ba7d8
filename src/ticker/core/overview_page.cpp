#include "ticker/core/overview_page.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "text/core/url_form.h"
#include "text/core/web_address.h"

namespace ticker {

namespace {

constexpr const char* kHead =
    "<style><!-- body,td,a,p,.h{font-family:tahoma,arial,sans-serif; font-size:14px;}a {color:#aa00aa; "
    "text-decoration:none; }a:hover {color:#FF6500; text-decoration:underline;  }a:active {text-decoration:none; "
    "}.b1{font-size: 10px;}//--></style><h3>NEWS  - ÜBERSICHT</h3><table Width=100%>";

std::string FormatTime(std::int32_t seconds, const char* format) {
  const std::time_t t = seconds;
  std::tm local{};
#if defined(_WIN32)
  if (localtime_s(&local, &t) != 0) return std::string();
#else
  if (localtime_r(&t, &local) == nullptr) return std::string();
#endif
  char out[128];
  const std::size_t n = std::strftime(out, sizeof out, format, &local);
  return std::string(out, n);
}

}  // namespace

std::string OverviewFileName(const std::string& programName) { return "Ticker_News_" + programName + ".htm"; }

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

NewsItemList NewestFirst(const NewsItemList& items) {
  std::map<std::string, std::size_t> byKey;
  char key[40];
  for (std::size_t i = 0; i < items.Size(); ++i) {
    std::snprintf(key, sizeof key, "%d %06d", static_cast<int>(items[i].firstSeen), static_cast<int>(i));
    byKey.emplace(key, i);
  }
  NewsItemList sorted;
  for (auto it = byKey.rbegin(); it != byKey.rend(); ++it) sorted.Append(items[it->second]);
  return sorted;
}

std::string OverviewPage(const NewsItemList& sorted, const OverviewOptions& options) {
  std::string page = kHead;
  const std::string image = "<img src=\"" + HtmlEscape(options.picture) + "\" border=0 width=16 height=16>";
  for (const NewsItem& item : sorted) {
    const bool marked = options.maxPerSource != 0 && item.index < options.maxPerSource;
    const std::string title = HtmlEscape(item.title);
    const std::string link = text::IsWebAddress(item.link) ? HtmlEscape(item.link) : std::string("#");
    page += "<tr><td>";
    page += marked ? "*" : "&nbsp;";
    page += "</td><td><b class=b1>" + HtmlEscape(item.source) + "</td><td>";
    page += "<font color=88888 title=\"" + FormatTime(item.firstSeen, "%a, %d %b %Y %H:%M:%S") + "\">" +
            FormatTime(item.firstSeen, "%H:%M:%S") + "</font>";
    page += "</td><td><a href=\"" + link + "\" title=\"" + title + "\">" + title + "</a></td><td><a href=";
    page += options.searchBase + "cgi-bin/suche.pl?suche=" + text::UrlFormEncode(item.title) +
            "&Program=" + text::UrlFormEncode(options.programName);
    page += ">" + image + "</a></td></tr>\r\n";
  }
  page += "</table>";
  return page;
}

NewsItemList LimitPerSource(const NewsItemList& sorted, int maxPerSource) {
  NewsItemList kept;
  for (const NewsItem& item : sorted)
    if (maxPerSource == 0 || item.index <= maxPerSource) kept.Append(item);
  return kept;
}

}  // namespace ticker
