/*
 * Undoes the chunked coding in place with a state machine whose phase and counters last between
 * calls, so even a size line may be split over two pieces. A size line leads to data, the data to
 * its line end and then to the next size line; size zero leads to the trailer, whose empty line
 * ends the body. The write position never passes the read position, so bytes can be moved forward
 * within one buffer.
 */
#include "net/core/chunked_decoder.h"

namespace net {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr long long kMaxChunk = 0x7FFFFFFF;

}  // namespace

bool ChunkedDecoder::EndSizeLine() {
  if (digits_ == 0) return false;
  phase_ = size_ == 0 ? Phase::kTrailer : Phase::kData;
  lineBytes_ = 0;
  return true;
}

int ChunkedDecoder::Decode(char* bytes, int count) {
  int out = 0;
  for (int i = 0; i < count && phase_ != Phase::kDone; ++i) {
    const char c = bytes[i];
    switch (phase_) {
      case Phase::kSize: {
        const int digit = HexValue(c);
        if (digit >= 0) {
          size_ = size_ * 16 + digit;
          // Leading zeros count as digits: 7FFFFFFF passes, 80000000 is over kMaxChunk, and
          // 000000001 fails with its nine digits.
          if (++digits_ > 8 || size_ > kMaxChunk) phase_ = Phase::kBroken;
        } else if (c == '\n') {
          if (!EndSizeLine()) phase_ = Phase::kBroken;
        } else if ((c == ';' || c == ' ' || c == '\t' || c == '\r') && digits_ > 0) {
          phase_ = Phase::kSizeTail;
          lineBytes_ = 0;
        } else {
          phase_ = Phase::kBroken;
        }
        break;
      }
      case Phase::kSizeTail:  // extensions and blanks up to the line end
        if (c == '\n') EndSizeLine();
        else if (++lineBytes_ > kMaxLineBytes) phase_ = Phase::kBroken;
        break;
      case Phase::kData: {
        int run = count - i;
        if (run > size_) run = static_cast<int>(size_);
        for (int k = 0; k < run; ++k) bytes[out + k] = bytes[i + k];
        out += run;
        size_ -= run;
        // The loop's own ++i makes the last step: a run of 5 at i = 10 goes on at 15.
        i += run - 1;
        if (size_ == 0) {
          phase_ = Phase::kDataEnd;
          lineBytes_ = 0;
        }
        break;
      }
      case Phase::kDataEnd:  // the line end after the chunk's data
        if (c == '\n') {
          phase_ = Phase::kSize;
          size_ = 0;
          digits_ = 0;
        } else if (c != '\r' || ++lineBytes_ > 1) {
          phase_ = Phase::kBroken;
        }
        break;
      case Phase::kTrailer:  // header lines after the last chunk, ended by an empty line
        if (c == '\n') {
          // CR is not counted in lineBytes_, so CR LF alone is an empty line too.
          if (lineBytes_ == 0) phase_ = Phase::kDone;
          lineBytes_ = 0;
        } else if (c != '\r' && ++lineBytes_ > kMaxLineBytes) {
          phase_ = Phase::kBroken;
        }
        break;
      case Phase::kDone:
      case Phase::kBroken:
        break;
    }
    if (phase_ == Phase::kBroken) return -1;
  }
  // Broken here only when an already broken stream is given no bytes.
  return phase_ == Phase::kBroken ? -1 : out;
}

}  // namespace net
