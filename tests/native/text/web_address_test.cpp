/*
 * Pins two checks on links: IsWebAddress decides whether a string is one complete http or https
 * address, and ResolveAddress turns a link found in a document into a full address using the
 * address of that document.
 */
#include "text/core/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  std::string address;
  bool web;
};

TEST(IsWebAddress, AcceptsOnlyHttpAndHttps) {
  // A host is required, so a port, query or fragment straight after the slashes fails. A port must
  // be digits and an opening bracket needs its closing one. Blanks, controls and backslashes fail
  // anywhere, a leading blank included, since nothing is trimmed first. The row with a NUL passes
  // its length so that the check sees the part behind it.
  const Row rows[] = {
      {"http://example.org/", true},
      {"https://example.org/a?b=c", true},
      {"HTTP://EXAMPLE.ORG", true},
      {"hTtPs://x", true},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"http:\\\\host\\share", false},
      {"file:///C:/x.exe", false},
      {"C:\\x.exe", false},
      {"\\\\host\\share", false},
      {"javascript:alert(1)", false},
      {"flurrix:&aktion=addnews", false},
      {" http://example.org", false},
      {"ftp://example.org", false},
      {"", false},
      // The host is checked whole, and the rest holds nothing the shell would read as more
      // than one address.
      {"http://x\" --new-window file:///C:/Windows/", false},
      {"http://x/a b", false},
      {"http://x/a\tb", false},
      {"http://x/a\nb", false},
      {std::string("http://x/a\0b", 12), false},
      {"http://x/a\x7f", false},
      {"http://x/a\\b", false},
      {"http://x\\y/", false},
      {"http://ex ample.org/", false},
      {"http://x\"/", false},
      {"http://:80/", false},
      {"http://?q", false},
      {"http://#f", false},
      {"http://x:8a/", false},
      {"http://x:8080/a?b=%22c%22#d", true},
      {"http://user@x.example/", true},
      {"http://[::1]:8080/", true},
      {"http://[::1/", false},
      {"http://m\xfcller.example/", true},
      {"https://a-b_c.example.org.", true},
      {"http://x/?q='a'&r=(b)", true},
  };
  for (const Row& r : rows) EXPECT_EQ(text::IsWebAddress(r.address), r.web) << r.address;
}

TEST(ResolveAddress, FollowsLinksAsABrowserDoes) {
  struct Row {
    const char* base;
    const char* reference;
    const char* out;
  };
  // A plain name replaces what follows the last "/" of the base path, and ".." removes one more
  // folder but stops at the root. "?y" keeps the path and replaces the query, while "#s" keeps the
  // query as well. A base without a path gets a "/" first. An empty base, or one like "tag:" that
  // has no folders, returns the link as it is.
  const Row rows[] = {
      {"http://a.example/b/c/d?q", "g", "http://a.example/b/c/g"},
      {"http://a.example/b/c/d?q", "./g/", "http://a.example/b/c/g/"},
      {"http://a.example/b/c/d?q", "../g", "http://a.example/b/g"},
      {"http://a.example/b/c/d?q", "../../../../g", "http://a.example/g"},
      {"http://a.example/b/c/d?q", "/g?x#y", "http://a.example/g?x#y"},
      {"http://a.example/b/c/d?q", "//other.example/g", "http://other.example/g"},
      {"http://a.example/b/c/d?q", "?y", "http://a.example/b/c/d?y"},
      {"http://a.example/b/c/d?q#f", "#s", "http://a.example/b/c/d?q#s"},
      {"http://a.example/b/c/d?q", "https://x.example/", "https://x.example/"},
      {"http://a.example", "g", "http://a.example/g"},
      {"http://a.example/b/", "..", "http://a.example/"},
      {"", "g.html", "g.html"},
      {"tag:a.example,2026:1", "g.html", "g.html"},
  };
  for (const Row& r : rows) EXPECT_EQ(text::ResolveAddress(r.base, r.reference), r.out) << r.base << " + " << r.reference;
}

}  // namespace
