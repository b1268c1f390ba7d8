#include "package/core/reserved_words.h"

#include "text/core/marker_scanner.h"

namespace package {

namespace {

struct ReservedWord {
  const char* word;
  const char* replacement;
};

// The schemes a browser or the shell would run or open from a link: each keeps its name, so the
// reader still sees what was written, but loses the colon that makes it a scheme.
constexpr ReservedWord kReservedWords[] = {
    {"javascript:", "javascript_"},
    {"vbscript:", "vbscript_"},
    {"file:", "file_"},
    {"data:", "data_"},
};

}  // namespace

std::string MaskReservedWords(const std::string& input) {
  std::string result = input;
  for (const ReservedWord& r : kReservedWords) result = text::ReplaceAllNoCase(result, r.word, r.replacement, true);
  return result;
}

}  // namespace package
