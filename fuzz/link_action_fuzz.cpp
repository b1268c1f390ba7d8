// "flurrix:" link texts and picture addresses from ticker INIs: ParseLinkAction and
// PictureFileName on arbitrary bytes. A picture name that comes back must be one plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ticker/core/file_names.h"
#include "ticker/core/page_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ticker::LinkAction action = ticker::ParseLinkAction(text);
  if (!action.handled && !action.action.empty()) std::abort();
  const std::string name = ticker::PictureFileName(text);
  if (!name.empty()) {
    if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) std::abort();
    for (unsigned char c : name)
      if (c < 32) std::abort();
    if (!ticker::IsSafeFileName(name)) std::abort();
  }
  return 0;
}
