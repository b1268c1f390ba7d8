// The header of an HTTP response: where it ends, its status and the fields that decide how the
// body is read. Lines may end in CR LF or in a bare LF.
#pragma once
#include <string>

namespace net {

// The number of bytes up to and including the empty line that ends the header, or -1 when
// the first `length` bytes hold no such line.
int FindHeaderEnd(const char* bytes, int length);

struct ResponseHead {
  int status = 0;             // three digits after "HTTP/x.y"; 0 for no status line
  bool hasLength = false;     // a Content-Length with a number was sent
  int contentLength = 0;
  bool lengthConflict = false;  // Content-Length values that differ
  bool chunked = false;       // Transfer-Encoding names "chunked"
};
ResponseHead ParseResponseHead(const std::string& header);

// The value of the first field `name` (any case), blanks trimmed; false when there is none or
// it is empty.
bool FindHeaderField(const std::string& header, const std::string& name, std::string& out);

// The leading decimal number of `text` after spaces; 0 when there is none or it does not fit
// 31 bits, so that no odd header value can stand for a length.
int LeadingNumber(const std::string& text);

}  // namespace net
