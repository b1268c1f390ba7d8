// Bodies sent with "Content-Encoding: gzip" or "deflate", inflated piece by piece as they
// arrive, so that what a body may cost is bounded by its decoded size, never by a ratio.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

// What the client asks for in Accept-Encoding.
constexpr const char* kAcceptedCodings = "gzip, deflate";

enum class ContentCoding { kIdentity, kGzip, kDeflate, kUnknown };

// The coding a Content-Encoding value names: empty and "identity" are none, "gzip" and
// "x-gzip" gzip, "deflate" deflate (any letter case, blanks around); anything else, also a
// list of several codings, is unknown.
ContentCoding CodingFromHeader(const std::string& value);

class ContentDecoder {
 public:
  enum class Result {
    kMore,      // all input taken, the stream goes on
    kDone,      // the stream ended; bytes after its end are ignored
    kBroken,    // not the coding it claims to be, or damaged
    kTooLarge,  // the decoded bytes passed the limit (the piece that passed it was stored)
    kStoreFailed,
  };
  // Receives each decoded piece; false when it could not be kept.
  using Store = std::function<bool(const char* bytes, int count)>;

  // `coding` is kGzip or kDeflate. `limit`: most decoded bytes (0 = none).
  ContentDecoder(ContentCoding coding, std::int64_t limit);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  Result Decode(const char* bytes, int count, const Store& store);
  // True once the stream has ended (a gzip body may still go on with another member).
  bool Done() const { return done_ || memberEnded_; }
  std::int64_t DecodedBytes() const { return decoded_; }

 private:
  struct Stream;
  bool Start(bool raw);

  std::unique_ptr<Stream> stream_;
  ContentCoding coding_;
  std::int64_t limit_;
  std::int64_t decoded_ = 0;
  bool done_ = false;
  bool broken_ = false;
  bool memberEnded_ = false;  // a gzip member ended with the last piece
  std::string head_;  // the first input bytes, kept until a deflate stream has shown its form
};

// The whole of `encoded` decoded at once (tests, benchmarks and the fuzz target): false when the
// stream is broken, cut short or its decoded bytes pass `limit`.
bool DecodeWhole(ContentCoding coding, const std::string& encoded, std::int64_t limit, std::string& out);

}  // namespace net
