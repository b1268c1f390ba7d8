// DecodeEntities, StripCdata and RepairUmlauts on arbitrary feed text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/core/entities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Every reference is longer than the byte it gives.
  if (text::DecodeEntities(text).size() > text.size()) std::abort();
  std::string stripped = text;
  text::StripCdata(stripped);
  if (stripped.size() > text.size()) std::abort();
  std::string repaired = text;
  text::RepairUmlauts(repaired);
  if (repaired.size() > text.size()) std::abort();
  return 0;
}
