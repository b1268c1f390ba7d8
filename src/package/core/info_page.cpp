/*
 * Builds the info page as one string: a heading with the maker's link, then a table of the
 * sender's texts and the message. Those texts are escaped first and line breaks are added last,
 * because escaping afterwards would turn the inserted tags into visible text.
 */
#include "package/core/info_page.h"

#include "text/core/web_address.h"

namespace package {

namespace {

// Only the pair "\r\n" becomes a break; a lone "\r" or "\n" is copied as it is.
std::string BreakLines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "<br>\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the "&" of an inserted "&lt;" is not escaped again.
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

std::string BuildInfoPage(const InfoTexts& t) {
  std::string page = t.customised + "<br>" + "<a href=\"" + t.makerSite + "?seite=Freeware&SID=" + t.programName +
                     "\">" + t.makerSite + "</a>" + "<br>" + "<br>";
  const std::string name = HtmlEscape(t.name);
  // The address test sees the raw text; the link uses the escaped one, so a quotation mark cannot
  // end the href attribute.
  const std::string homepage = text::IsWebAddress(t.homepage)
                                   ? "<a href=\"" + HtmlEscape(t.homepage) + "\">" + HtmlEscape(t.homepage) + "</a>"
                                   : HtmlEscape(t.homepage);
  const std::string body =
      "<style>body,td,th,pre     {font-family:Verdana,Arial; font-size:12px; color:#000000; "
      "background-color:#fffefe; text-decoration:none;}</style><TABLE><tr><TD>Erstellt von </td><td>:</td><TD><b>" +
      name + "</TD></tr><tr><td>Thema </td><td>:</td><td><b>" + HtmlEscape(t.theme) +
      "</td></tr><tr><td>Homepage von " + name + "</td><td>:</td><td><b>" + homepage +
      "</td></tr></TABLE><br>Nachricht von <b>" + name + "</b>:\r\n<hr>" + HtmlEscape(t.message) + "<hr>\r\n";
  return page + BreakLines(body);
}

}  // namespace package
