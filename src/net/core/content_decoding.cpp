/*
 * Inflates gzip and deflate bodies with zlib and passes the decoded bytes to the caller's store in
 * runs of at most kOutputPiece. For gzip the constructor starts zlib; for deflate Decode does so
 * once two bytes have shown the form. The zlib state, the decoded total and the end and error
 * flags last between calls, so the pieces of one body must go to one decoder in order.
 */
#include "net/core/content_decoding.h"

#include <zlib.h>

#include <vector>

#include "text/core/trim.h"

namespace net {

namespace {

constexpr int kOutputPiece = 262144;

std::string LowerTrimmed(const std::string& value) {
  std::string out = text::Trim(value, text::kSpaceAndTab);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Servers that say "deflate" send the zlib form, as the standard asks, or bare deflate data,
// as some old ones do; the first two bytes tell which.
bool IsZlibHeader(unsigned char cmf, unsigned char flg) {
  // Method 8, a window code of at most 7, and both bytes as a big-endian number divisible by 31:
  // 0x78 0x9C is 30876 = 31 * 996.
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((static_cast<unsigned>(cmf) << 8) | flg) % 31 == 0;
}

}  // namespace

ContentCoding CodingFromHeader(const std::string& value) {
  const std::string coding = LowerTrimmed(value);
  if (coding.empty() || coding == "identity") return ContentCoding::kIdentity;
  if (coding == "gzip" || coding == "x-gzip") return ContentCoding::kGzip;
  if (coding == "deflate") return ContentCoding::kDeflate;
  return ContentCoding::kUnknown;
}

struct ContentDecoder::Stream {
  z_stream z{};
  // Set once inflateInit2 has succeeded; inflateEnd must run only then.
  bool open = false;
  std::vector<unsigned char> out;
  ~Stream() {
    if (open) inflateEnd(&z);
  }
};

ContentDecoder::ContentDecoder(ContentCoding coding, std::int64_t limit)
    : stream_(new Stream), coding_(coding), limit_(limit) {
  if (coding_ == ContentCoding::kGzip) {
    if (!Start(false)) broken_ = true;
  } else if (coding_ != ContentCoding::kDeflate) {
    broken_ = true;
  }
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::Start(bool raw) {
  // zlib takes the form from this number: 15 + 16 expects a gzip wrapper, 15 a zlib header, -15
  // bare deflate data.
  const int windowBits = coding_ == ContentCoding::kGzip ? 15 + 16 : raw ? -15 : 15;
  if (inflateInit2(&stream_->z, windowBits) != Z_OK) return false;
  stream_->open = true;
  stream_->out.resize(kOutputPiece);
  return true;
}

ContentDecoder::Result ContentDecoder::Decode(const char* bytes, int count, const Store& store) {
  if (broken_) return Result::kBroken;
  if (done_) return Result::kDone;
  if (count <= 0) return Result::kMore;
  if (!stream_->open) {
    // A deflate body: wait for its first two bytes.
    head_.append(bytes, static_cast<std::size_t>(count));
    if (head_.size() < 2) return Result::kMore;
    const bool zlib = IsZlibHeader(static_cast<unsigned char>(head_[0]), static_cast<unsigned char>(head_[1]));
    if (!Start(!zlib)) {
      broken_ = true;
      return Result::kBroken;
    }
    // Bytes held from earlier calls go in together with the new ones. The stream is open now, so
    // the inner call skips this branch.
    const std::string pending = std::move(head_);
    head_.clear();
    return Decode(pending.data(), static_cast<int>(pending.size()), store);
  }

  z_stream& z = stream_->z;
  if (memberEnded_) {
    memberEnded_ = false;
    // The last piece ended exactly with a member. 0x1F is the first byte of a gzip header and
    // starts another; any other byte ends the body.
    if (static_cast<unsigned char>(bytes[0]) != 0x1F) {
      done_ = true;
      return Result::kDone;
    }
    if (inflateReset(&z) != Z_OK) {
      broken_ = true;
      return Result::kBroken;
    }
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
  z.avail_in = static_cast<uInt>(count);
  for (;;) {
    // The buffer is filled anew each round, so `store` must have used or copied the bytes before
    // it returns.
    z.next_out = stream_->out.data();
    z.avail_out = static_cast<uInt>(stream_->out.size());
    const uInt inBefore = z.avail_in;
    const int result = inflate(&z, Z_NO_FLUSH);
    const int produced = static_cast<int>(stream_->out.size() - z.avail_out);
    if (produced > 0) {
      int keep = produced;
      const bool over = limit_ > 0 && decoded_ + produced > limit_;
      // With a limit of 1000, 900 bytes decoded and 300 produced, 100 are still stored before
      // kTooLarge is returned.
      if (over) keep = static_cast<int>(limit_ - decoded_);
      decoded_ += keep;
      if (keep > 0 && !store(reinterpret_cast<const char*>(stream_->out.data()), keep)) return Result::kStoreFailed;
      if (over) return Result::kTooLarge;
    }
    if (result == Z_STREAM_END) {
      // gzip members may follow one another, also in the next piece; anything else after the
      // end is ignored.
      if (coding_ == ContentCoding::kGzip && z.avail_in == 0) {
        memberEnded_ = true;
        return Result::kMore;
      }
      if (coding_ == ContentCoding::kGzip && *z.next_in == 0x1F) {
        // The reset leaves next_in and avail_in alone, so the next round goes on with the
        // following member in the same piece.
        if (inflateReset(&z) != Z_OK) {
          broken_ = true;
          return Result::kBroken;
        }
        continue;
      }
      done_ = true;
      return Result::kDone;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      broken_ = true;
      return Result::kBroken;
    }
    // Room left in the output means zlib has nothing more to give. A full buffer may leave bytes
    // pending even without input, so another round follows; Z_BUF_ERROR is then harmless.
    if (z.avail_in == 0 && z.avail_out != 0) return Result::kMore;
    if (produced == 0 && z.avail_in == inBefore) {
      // No progress with input left and room for output: zlib will not move again.
      broken_ = true;
      return Result::kBroken;
    }
  }
}

bool DecodeWhole(ContentCoding coding, const std::string& encoded, std::int64_t limit, std::string& out) {
  out.clear();
  ContentDecoder decoder(coding, limit);
  const ContentDecoder::Result result =
      decoder.Decode(encoded.data(), static_cast<int>(encoded.size()), [&](const char* bytes, int count) {
        out.append(bytes, static_cast<std::size_t>(count));
        return true;
      });
  // A gzip body that ends with its input returns kMore with Done() true; kMore without Done()
  // means it was cut short.
  return result == ContentDecoder::Result::kDone || (result == ContentDecoder::Result::kMore && decoder.Done());
}

}  // namespace net
