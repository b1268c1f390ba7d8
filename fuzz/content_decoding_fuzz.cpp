// The gzip and deflate decoder on arbitrary bodies in pieces: no crash, never more decoded
// bytes than the limit, and the same bytes whatever the pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/core/content_decoding.h"

namespace {

// Decodes one input twice, in a single call and in pieces, and aborts when a promise is broken,
// which the fuzzer reports as a crash. The first two input bytes select the coding and the piece
// size; the rest is the body.
void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const net::ContentCoding coding = (data[0] & 1) != 0 ? net::ContentCoding::kGzip : net::ContentCoding::kDeflate;
  // Gives 1 to 64, never 0, so the loop advances: a byte of 130 gives 3.
  const std::size_t piece = 1 + data[1] % 64;
  const std::int64_t limit = 1 << 16;
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);

  std::string whole;
  const bool done = net::DecodeWhole(coding, body, limit, whole);
  Require(static_cast<std::int64_t>(whole.size()) <= limit);

  net::ContentDecoder decoder(coding, limit);
  std::string pieces;
  net::ContentDecoder::Result result = net::ContentDecoder::Result::kMore;
  for (std::size_t at = 0; at < body.size() && result == net::ContentDecoder::Result::kMore; at += piece) {
    // The last piece may be shorter: 10 bytes in pieces of 4 go in as 4, 4 and 2.
    const std::size_t n = body.size() - at < piece ? body.size() - at : piece;
    result = decoder.Decode(body.data() + at, static_cast<int>(n), [&](const char* bytes, int count) {
      pieces.append(bytes, static_cast<std::size_t>(count));
      return true;
    });
  }
  Require(static_cast<std::int64_t>(pieces.size()) <= limit);
  Require(static_cast<std::int64_t>(pieces.size()) == decoder.DecodedBytes());
  // Output is compared only when the single call succeeded; otherwise just the limit and the byte
  // count are checked.
  if (done) Require(decoder.Done() && pieces == whole);
  return 0;
}
