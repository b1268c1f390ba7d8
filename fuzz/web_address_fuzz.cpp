// The checks every outside address passes before the shell sees it, on arbitrary bytes:
// IsWebAddress never accepts a text with a blank, quote, control byte or backslash, and
// CleanLink never leaves one (nor a byte beyond ASCII) in what it returns. Base64 decoding of
// feed titles rides along.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/core/base64.h"
#include "text/core/web_address.h"

namespace {

bool Unsafe(unsigned char c) { return c <= ' ' || c == 0x7F || c == '"' || c == '\\'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text::IsWebAddress(text))
    for (unsigned char c : text)
      if (Unsafe(c)) std::abort();
  const std::string clean = text::CleanLink(text);
  for (unsigned char c : clean)
    if (Unsafe(c) || c >= 0x80) std::abort();
  // Each input byte gives at most three escapes of three characters.
  if (clean.size() > 9 * text.size()) std::abort();
  if (text::DecodeBase64(text).size() > text.size() * 3 / 4 + 1) std::abort();
  return 0;
}
