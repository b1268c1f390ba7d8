/*
 * Cuts chunked HTTP bodies into pieces at every position and checks that net::ChunkedDecoder gives
 * the same outcome however they arrive. Feed() hands over each piece in a buffer that the decoder
 * overwrites with the decoded bytes, gathers those, and asks Done() once the input is used up or
 * refused. The table test crosses each body with each first cut and three step sizes; the other
 * test sends a size line that never ends.
 */
#include "net/core/chunked_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Decoded {
  std::string body;
  bool done = false;
  bool broken = false;
};

// Feeds `encoded` in pieces that end at `split` and then every `step` bytes.
Decoded Feed(const std::string& encoded, std::size_t split, std::size_t step) {
  net::ChunkedDecoder decoder;
  Decoded out;
  std::size_t at = 0;
  while (at < encoded.size() && !out.broken) {
    // With split 3 and step 7, 24 bytes are cut at 3, 10, 17 and 24. `step` must be above 0, or
    // the loop would not advance.
    const std::size_t end = at < split ? split : std::min(encoded.size(), at + step);
    std::string piece = encoded.substr(at, end - at);
    const int n = decoder.Decode(&piece[0], static_cast<int>(piece.size()));
    if (n < 0) out.broken = true;
    else out.body.append(piece, 0, static_cast<std::size_t>(n));
    at = end;
  }
  out.done = decoder.Done();
  return out;
}

TEST(ChunkedDecoder, DecodesInAnyPieces) {
  struct Row {
    const char* what;
    std::string encoded, body;
    bool done, broken;
  };
  // Sizes are hexadecimal: "a" announces 10 bytes, "F" 15, and "100000000" is 2^32, too large for
  // 31 bits.
  const Row rows[] = {
      {"two chunks", "4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", "Wikipedia", true, false},
      {"extensions and blanks", "4;a=1;b=\"x;y\"\r\nWiki\r\n5 ; c\r\npedia\r\n0;last\r\n\r\n", "Wikipedia", true, false},
      {"trailers", "3\r\nabc\r\n0\r\nExpires: never\r\nX: y\r\n\r\n", "abc", true, false},
      {"line feeds only", "3\nabc\n0\nX: y\n\n", "abc", true, false},
      {"hexadecimal sizes", "a\r\n0123456789\r\nF\r\nabcdefghijklmno\r\n0\r\n\r\n", "0123456789abcdefghijklmno",
       true, false},
      {"line ends inside the data are data", "5\r\na\r\nb\n\r\n0\r\n\r\n", "a\r\nb\n", true, false},
      {"bytes after the end are ignored", "1\r\nx\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", "x", true, false},
      {"not yet done", "3\r\nabc\r\n", "abc", false, false},
      {"no size", "\r\nabc\r\n", "", false, true},
      {"size that is no number", "zz\r\nabc\r\n", "", false, true},
      {"size beyond 31 bits", "100000000\r\n", "", false, true},
      {"data longer than its size", "2\r\nabc\r\n0\r\n\r\n", "ab", false, true},
      {"negative size", "-1\r\n", "", false, true},
  };
  for (const Row& r : rows) {
    for (std::size_t split = 0; split <= r.encoded.size(); ++split) {
      for (std::size_t step : {std::size_t{1}, std::size_t{7}, r.encoded.size() + 1}) {
        const Decoded d = Feed(r.encoded, split, step);
        EXPECT_EQ(d.broken, r.broken) << r.what << " split " << split << " step " << step;
        // The body of a broken input depends on the cuts: with "2\r\nabc" the bytes "ab" come out
        // before the failure if fed singly, but are lost if the failing piece holds them too.
        if (!r.broken) {
          EXPECT_EQ(d.body, r.body) << r.what << " split " << split << " step " << step;
        }
        EXPECT_EQ(d.done, r.done) << r.what << " split " << split << " step " << step;
      }
    }
  }
}

TEST(ChunkedDecoder, EndlessExtensionIsRefused) {
  net::ChunkedDecoder decoder;
  // No byte here is wrong in itself; only the length of the unfinished size line can lead to the
  // refusal.
  std::string bytes = "5;" + std::string(10000, 'e');
  EXPECT_EQ(decoder.Decode(&bytes[0], static_cast<int>(bytes.size())), -1);
}

}  // namespace
