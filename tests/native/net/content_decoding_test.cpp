/*
 * Packs generated text with Compress() and checks what net::ContentDecoder and DecodeWhole() make
 * of it. The tests cover the header names, the gzip and both deflate forms, input in pieces, a
 * limit on the decoded size, damaged and cut streams, and gzip members in a row. Decoded bytes
 * reach the tests through a callback that stores or counts them, while the result and Done() tell
 * how far the stream has come.
 */
#include "net/core/content_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "compressed_bodies.h"

namespace {

using net::ContentCoding;
using net::ContentDecoder;
using testsupport::Compress;
using testsupport::Wrapper;

// Builds a feed whose items differ only in their number, so it packs well but each lost or
// repeated item shows in a comparison.
std::string Feed(int items) {
  std::string feed = "<rss><channel>";
  for (int i = 0; i < items; ++i)
    feed += "<item><title>Nachricht " + std::to_string(i) + "</title><link>http://n.example/" + std::to_string(i) +
            "</link></item>";
  return feed + "</channel></rss>";
}

// Case and surrounding blanks don't matter, as " GZip " shows. A list is unknown even if it names
// gzip twice, since only a single coding is undone.
TEST(CodingFromHeader, NamesTable) {
  const struct {
    const char* value;
    ContentCoding coding;
  } rows[] = {{"", ContentCoding::kIdentity},       {"identity", ContentCoding::kIdentity},
              {"gzip", ContentCoding::kGzip},       {" GZip ", ContentCoding::kGzip},
              {"x-gzip", ContentCoding::kGzip},     {"deflate", ContentCoding::kDeflate},
              {"br", ContentCoding::kUnknown},      {"gzip, gzip", ContentCoding::kUnknown},
              {"compress", ContentCoding::kUnknown}};
  for (const auto& r : rows) EXPECT_EQ(net::CodingFromHeader(r.value), r.coding) << r.value;
}

TEST(ContentDecoder, DecodesEveryFormServersSend) {
  const std::string plain = Feed(300);
  const struct {
    const char* what;
    ContentCoding coding;
    Wrapper wrapper;
  } rows[] = {{"gzip", ContentCoding::kGzip, Wrapper::kGzip},
              {"deflate in its zlib form", ContentCoding::kDeflate, Wrapper::kZlib},
              {"deflate without the zlib form", ContentCoding::kDeflate, Wrapper::kRaw}};
  for (const auto& r : rows) {
    std::string out;
    // A limit of 0 sets none: the whole feed has to come out.
    EXPECT_TRUE(net::DecodeWhole(r.coding, Compress(plain, r.wrapper), 0, out)) << r.what;
    EXPECT_EQ(out, plain) << r.what;
  }
}

TEST(ContentDecoder, PiecesOfAnySizeGiveTheSameBytes) {
  const std::string plain = Feed(2000);
  const std::string packed = Compress(plain, Wrapper::kGzip);
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    ContentDecoder decoder(ContentCoding::kGzip, 0);
    std::string out;
    ContentDecoder::Result result = ContentDecoder::Result::kMore;
    // Stops at the first result other than kMore, so an end reported too early leaves `out` short
    // and fails the comparison below.
    for (std::size_t at = 0; at < packed.size() && result == ContentDecoder::Result::kMore; at += piece)
      result = decoder.Decode(packed.data() + at, static_cast<int>(std::min(piece, packed.size() - at)),
                              [&](const char* b, int n) {
                                out.append(b, static_cast<std::size_t>(n));
                                return true;
                              });
    EXPECT_NE(result, ContentDecoder::Result::kBroken) << piece;
    EXPECT_TRUE(decoder.Done()) << piece;
    EXPECT_EQ(out, plain) << piece;
  }
}

TEST(ContentDecoder, ABombStopsAtTheLimitOfItsDecodedSize) {
  // 64 MB of zeros pack into about 64 KB: the decoder must not unpack them to find out.
  const std::string bomb = Compress(std::string(64 * 1024 * 1024, '\0'), Wrapper::kGzip, 9);
  // The packed bytes alone stay below the limit of 100000, so only the decoded size can trip it.
  ASSERT_LT(bomb.size(), 100000u);
  ContentDecoder decoder(ContentCoding::kGzip, 100000);
  std::size_t stored = 0;
  const ContentDecoder::Result result =
      decoder.Decode(bomb.data(), static_cast<int>(bomb.size()), [&](const char*, int n) {
        stored += static_cast<std::size_t>(n);
        return true;
      });
  EXPECT_EQ(result, ContentDecoder::Result::kTooLarge);
  // The sink gets exactly as many bytes as the limit allows before the decoder gives up; a caller
  // must therefore expect partial output along with kTooLarge.
  EXPECT_EQ(stored, 100000u);
  EXPECT_EQ(decoder.DecodedBytes(), 100000);
}

TEST(ContentDecoder, WhatIsNotItsCodingIsBroken) {
  const std::string plain = Feed(20);
  const std::string packed = Compress(plain, Wrapper::kGzip);
  // Deflate is accepted in two forms, so the plain text must pass as neither. The damage
  // overwrites bytes 20 to 59, behind the 10-byte gzip header, and needs at least 60 packed bytes,
  // or substr throws. The last row leaves the packed data whole and spoils only the 8-byte
  // trailer, which holds the check sum and length.
  const struct {
    const char* what;
    ContentCoding coding;
    std::string bytes;
  } rows[] = {
      {"plain text claimed gzip", ContentCoding::kGzip, plain},
      {"plain text claimed deflate", ContentCoding::kDeflate, plain},
      {"gzip with a damaged middle", ContentCoding::kGzip,
       packed.substr(0, 20) + std::string(40, '\xFF') + packed.substr(60)},
      {"gzip with a wrong check sum", ContentCoding::kGzip,
       packed.substr(0, packed.size() - 8) + std::string(8, '\x01')},
  };
  for (const auto& r : rows) {
    std::string out;
    EXPECT_FALSE(net::DecodeWhole(r.coding, r.bytes, 0, out)) << r.what;
  }
}

// A stream that stops halfway is not broken, it just wants more. Only Done(), asked after the last
// byte, tells a cut body from a complete one.
TEST(ContentDecoder, ACutStreamIsNotDone) {
  const std::string packed = Compress(Feed(200), Wrapper::kGzip);
  ContentDecoder decoder(ContentCoding::kGzip, 0);
  const std::string half = packed.substr(0, packed.size() / 2);
  EXPECT_EQ(decoder.Decode(half.data(), static_cast<int>(half.size()), [](const char*, int) { return true; }),
            ContentDecoder::Result::kMore);
  EXPECT_FALSE(decoder.Done());
}

// The gzip format lets members follow each other, and their contents are joined. Here they come
// first in one buffer, then in one call each.
TEST(ContentDecoder, TwoGzipMembersFollowingEachOtherAlsoAcrossPieces) {
  const std::string first = Compress("Schnee", Wrapper::kGzip), second = Compress("flocke", Wrapper::kGzip);
  std::string out;
  EXPECT_TRUE(net::DecodeWhole(ContentCoding::kGzip, first + second, 0, out));
  EXPECT_EQ(out, "Schneeflocke");
  ContentDecoder decoder(ContentCoding::kGzip, 0);
  out.clear();
  auto store = [&](const char* b, int n) {
    out.append(b, static_cast<std::size_t>(n));
    return true;
  };
  decoder.Decode(first.data(), static_cast<int>(first.size()), store);
  // Done() is already true after the first member, yet the decoder must still take up another one
  // in the next call.
  EXPECT_TRUE(decoder.Done());
  decoder.Decode(second.data(), static_cast<int>(second.size()), store);
  EXPECT_TRUE(decoder.Done());
  EXPECT_EQ(out, "Schneeflocke");
  // What follows the end and is no member is ignored.
  EXPECT_EQ(decoder.Decode("junk", 4, store), ContentDecoder::Result::kDone);
  EXPECT_EQ(out, "Schneeflocke");
}

}  // namespace
