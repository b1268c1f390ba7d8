// Reads a body sent with "Transfer-Encoding: chunked": hexadecimal sizes with their extensions,
// the chunks, and the trailer lines after the last one. Line ends may be CR LF or a bare LF.
#pragma once

namespace net {

class ChunkedDecoder {
 public:
  // Decodes `count` bytes in place: the body bytes among them are moved to the front of
  // `bytes`. Their count, or -1 once the stream is malformed. Bytes after the end are ignored.
  int Decode(char* bytes, int count);
  // True once the last chunk and the trailer have been read.
  bool Done() const { return phase_ == Phase::kDone; }

 private:
  enum class Phase { kSize, kSizeTail, kData, kDataEnd, kTrailer, kDone, kBroken };
  static constexpr int kMaxLineBytes = 4096;  // a size line with its extensions, or a trailer line

  bool EndSizeLine();

  Phase phase_ = Phase::kSize;
  long long size_ = 0;  // of the chunk being read, then what is left of it
  int digits_ = 0;
  int lineBytes_ = 0;
};

}  // namespace net
