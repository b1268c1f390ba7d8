/*
 * Checks how a redirect target is combined with the address it came from, one table row per form
 * of target.
 */
#include "net/core/http_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A relative target replaces everything after the last slash of the base path, and slashes in the
// base's query do not count. Surplus ".." steps stop at the root, and dots inside a query stay as
// they are. A base without a scheme is taken as http. An empty target gives an empty result, not
// the base.
TEST(ResolveLocation, ReadsRedirectTargetsAsABrowserDoes) {
  struct Row {
    std::string base, location, expected;
  };
  const Row rows[] = {
      {"http://h/a/b/c.xml", "http://x/y", "http://x/y"},
      {"http://h/a/b/c.xml", "HTTPS://x/y", "HTTPS://x/y"},
      {"http://h/a/b/c.xml", "mailto:x@y", "mailto:x@y"},
      {"http://h/a/b/c.xml", "//x/y", "http://x/y"},
      {"https://h/a", "//x/y", "https://x/y"},
      {"http://h/a/b/c.xml", "/d/", "http://h/d/"},
      {"http://h/a/b/c.xml", "d.png", "http://h/a/b/d.png"},
      {"http://h/a/b/c.xml", "./d", "http://h/a/b/d"},
      {"http://h/a/b/c.xml", "../d", "http://h/a/d"},
      {"http://h/a/b/c.xml", "../../../../d", "http://h/d"},
      {"http://h/a/b/c.xml", ".", "http://h/a/b/"},
      {"http://h/a/b/c.xml", "..", "http://h/a/"},
      {"http://h/a/b/c.xml", "d/../e", "http://h/a/b/e"},
      {"http://h/a/b/c.xml", "/d/./e/../f?x=../y#z", "http://h/d/f?x=../y#z"},
      {"http://h/a/b/c.xml", "?q=2", "http://h/a/b/c.xml?q=2"},
      {"http://h/a/b/c.xml?q=1#f", "#g", "http://h/a/b/c.xml?q=1"},
      {"http://h/a?x=1/2", "c", "http://h/c"},
      {"https://h:8443", "x", "https://h:8443/x"},
      {"https://h:8443", "?q", "https://h:8443/?q"},
      {"h/a/b", "c", "http://h/a/c"},
      {"http://h/a", "", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(net::ResolveLocation(r.base, r.location), r.expected) << r.base << " + " << r.location;
}

}  // namespace
